// Runs small builds of Ostravel, and the start of the shipped one, as real
// programs in scratch directories.
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/run.h"
#include "tests/support/scratch_folder.h"

namespace {

using support::Command;
using support::Outcome;
using support::read_file;
using support::ScratchFolder;

const std::string output_name = "Ostravel_CIFRITCHKI.txt";
const std::string pi_99 =
    "3.14159265358979323846264338327950288419716939937510"
    "582097494459230781640628620899862803482534211706";
// Decimals 99 and 100 are "79": the last release writes the 7 and then the
// held nine, one digit past the count.
const std::string pi_100 = pi_99 + "79";

struct Console {
  std::string header;                // everything before the first progress line
  std::vector<std::string> progress;  // the lines ended by "\r", without it
  std::string tail;                  // what follows the last "\r"
};

Console split_console(const std::string& out) {
  Console console;
  const size_t header_end = out.rfind('\n', out.find('\r'));
  console.header = out.substr(0, header_end == std::string::npos ? 0 : header_end + 1);
  size_t from = console.header.size();
  for (size_t cr; (cr = out.find('\r', from)) != std::string::npos; from = cr + 1)
    console.progress.push_back(out.substr(from, cr - from));
  console.tail = out.substr(from);
  return console;
}

// Drops the Linux build's priority line after checking its form.
std::string after_priority_line(const std::string& out) {
  static const std::regex priority("Current priority is -?[0-9]+\\.\n");
  const size_t end = out.find('\n');
  EXPECT_NE(end, std::string::npos) << out;
  if (end == std::string::npos) return out;
  EXPECT_TRUE(std::regex_match(out.substr(0, end + 1), priority)) << out;
  return out.substr(end + 1);
}

int digits_so_far(const std::string& line) {
  static const std::regex count("Digits-So-Far = ([0-9,]+);");
  std::smatch m;
  if (!std::regex_search(line, m, count)) return -1;
  std::string digits = m[1];
  digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
  return std::stoi(digits);
}

const char spinner[] = "|/-\\";

Outcome run_in_with_args(const std::vector<std::string>& argv, const std::string& dir) {
  Command command{argv};
  command.dir = dir;
  return support::run(command);
}

Outcome run_in(const std::string& program, const std::string& dir) { return run_in_with_args({program}, dir); }

struct ContentCase {
  const char* name;
  const char* program;
  const std::string* expected;
};

void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.name; }

class OstravelContent : public testing::TestWithParam<ContentCase> {};

TEST_P(OstravelContent, WritesExactlyTheseDigits) {
  ScratchFolder dir;
  const Outcome run = run_in(GetParam().program, dir.path);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(read_file(dir.path + "/" + output_name), *GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OstravelContent,
                         testing::Values(ContentCase{"digits99", OSTRAVEL_99, &pi_99},
                                         ContentCase{"digits100", OSTRAVEL_100, &pi_100},
                                         ContentCase{"digits100_win32_rules", OSTRAVEL_100_WIN32_RULES, &pi_100}),
                         [](const testing::TestParamInfo<ContentCase>& info) { return info.param.name; });

TEST(OstravelContent, TenThousandDigitsMatchDebiansPi) {
  ScratchFolder dir;
  const Outcome run = run_in(OSTRAVEL_10000, dir.path);
  ASSERT_EQ(run.status, 0);
  const std::string digits = read_file(dir.path + "/" + output_name);
  ASSERT_EQ(digits.size(), 10'001u) << "3, the point and 9,999 decimals";

  const Outcome pi = support::run({{"pi", "10000"}});
  ASSERT_EQ(pi.status, 0);
  EXPECT_EQ(pi.out, digits + "\n");
}

TEST(OstravelConsole, PrintsPriorityAnnouncementAndOneLinePerDigit) {
  ScratchFolder dir;
  const Outcome run = run_in(OSTRAVEL_100, dir.path);
  ASSERT_EQ(run.status, 0) << run.out;

  const Console console = split_console(run.out);
  EXPECT_EQ(after_priority_line(console.header), "Dumping 100 digits to 'Ostravel_CIFRITCHKI.txt' ...\n");
  EXPECT_EQ(console.tail, "\n") << "the last line, with the final figure, stays on screen";
  const std::regex form("[|/\\\\-]; Digits-So-Far = [0-9]+; Digits-Per-Second = [0-9,]+ DPS; "
                        "ETA: [0-9]{3},[0-9]{3} seconds");
  ASSERT_EQ(console.progress.size(), 101u);
  for (int n = 0; n < 101; ++n) {
    const std::string& line = console.progress[n];
    EXPECT_TRUE(std::regex_match(line, form)) << line;
    EXPECT_EQ(line[0], spinner[n % 4]) << line;
    EXPECT_EQ(digits_so_far(line), n + 1) << line;
  }
}

// The Windows rules, built natively: no priority line, minutes with two
// decimals, and one line per pass rather than per digit.
TEST(OstravelConsole, Win32RulesPrintOneLinePerPassInMinutes) {
  ScratchFolder dir;
  const Outcome run = run_in(OSTRAVEL_100_WIN32_RULES, dir.path);
  ASSERT_EQ(run.status, 0) << run.out;

  const Console console = split_console(run.out);
  EXPECT_EQ(console.header, "Dumping 100 digits to 'Ostravel_CIFRITCHKI.txt' ...\n");
  EXPECT_EQ(console.tail, "\n") << "the last line, with the final figure, stays on screen";
  const std::regex form("[|/\\\\-]; Digits-So-Far = [0-9]+; Digits-Per-Second = [0-9,]+ DPS; "
                        "ETA: [0-9]+\\.[0-9]{2} minutes ");
  ASSERT_GE(console.progress.size(), 3u);
  int previous = 0;
  bool held_nine_line = false;
  for (size_t n = 0; n < console.progress.size(); ++n) {
    const std::string& line = console.progress[n];
    EXPECT_TRUE(std::regex_match(line, form)) << line;
    EXPECT_EQ(line[0], spinner[n % 4]) << line;
    const int count = digits_so_far(line);
    EXPECT_GE(count, previous) << line;
    held_nine_line |= count == previous;
    previous = count;
  }
  EXPECT_EQ(digits_so_far(console.progress.front()), 1);
  EXPECT_TRUE(held_nine_line) << "a pass that only holds a nine still gets its line";
  // The last pass releases the 7 and the nine held before it in one line.
  const size_t last = console.progress.size() - 1;
  EXPECT_EQ(digits_so_far(console.progress[last - 1]), 99);
  EXPECT_EQ(digits_so_far(console.progress[last]), 101);
}

// Places where the output file cannot be created, even by root, who ignores
// directory permissions.
enum class Place { proc_directory, name_taken_by_directory };

struct OpenFailureCase {
  const char* name;
  const char* program;
  bool priority_line;
  Place place;
};

void PrintTo(const OpenFailureCase& c, std::ostream* os) { *os << c.name; }

class OstravelOpenFailure : public testing::TestWithParam<OpenFailureCase> {};

TEST_P(OstravelOpenFailure, SaysSoAndExitsWithSeven) {
  const OpenFailureCase& c = GetParam();
  ScratchFolder scratch;
  std::string dir = scratch.path;
  if (c.place == Place::proc_directory) dir = "/proc";  // refuses new files to everyone
  if (c.place == Place::name_taken_by_directory) std::filesystem::create_directory(dir + "/" + output_name);

  const Outcome run = run_in(c.program, dir);
  EXPECT_EQ(run.status, 7);
  const std::string rest = c.priority_line ? after_priority_line(run.out) : run.out;
  EXPECT_EQ(rest, "Gortashime: Can't open file Ostravel_CIFRITCHKI.txt.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Places, OstravelOpenFailure,
    testing::Values(OpenFailureCase{"proc", OSTRAVEL_100, true, Place::proc_directory},
                    OpenFailureCase{"name_is_directory", OSTRAVEL_100, true, Place::name_taken_by_directory},
                    OpenFailureCase{"name_is_directory_win32_rules", OSTRAVEL_100_WIN32_RULES, false,
                                    Place::name_taken_by_directory}),
    [](const testing::TestParamInfo<OpenFailureCase>& info) { return info.param.name; });

struct WriteFailureCase {
  const char* name;
  const char* program;
  bool priority_line;
};

void PrintTo(const WriteFailureCase& c, std::ostream* os) { *os << c.name; }

class OstravelWriteFailure : public testing::TestWithParam<WriteFailureCase> {};

TEST_P(OstravelWriteFailure, FullDeviceIsReportedWithSeven) {
  const WriteFailureCase& c = GetParam();
  ScratchFolder dir;
  std::filesystem::create_symlink("/dev/full", dir.path + "/" + output_name);

  const Outcome run = run_in(c.program, dir.path);
  EXPECT_EQ(run.status, 7);
  const Console console = split_console(run.out);
  const std::string header = c.priority_line ? after_priority_line(console.header) : console.header;
  EXPECT_EQ(header, "Dumping 100 digits to 'Ostravel_CIFRITCHKI.txt' ...\n");
  ASSERT_FALSE(console.progress.empty()) << run.out;
  EXPECT_EQ(digits_so_far(console.progress.back()), 101);
  EXPECT_EQ(console.tail, "\nGortashime: Can't write file Ostravel_CIFRITCHKI.txt.\n");
}

INSTANTIATE_TEST_SUITE_P(Builds, OstravelWriteFailure,
                         testing::Values(WriteFailureCase{"linux", OSTRAVEL_100, true},
                                         WriteFailureCase{"win32_rules", OSTRAVEL_100_WIN32_RULES, false}),
                         [](const testing::TestParamInfo<WriteFailureCase>& info) { return info.param.name; });

// The command line: --help and --version alone are answered; anything else is
// refused with its reason and the usage. Either way no run starts.
struct Build {
  const char* program;
  bool priority_step;
};
const Build builds[] = {{OSTRAVEL_100, true}, {OSTRAVEL_100_WIN32_RULES, false}};

std::string usage_of(const char* program) {
  ScratchFolder dir;
  return run_in_with_args({program, "--help"}, dir.path).out;
}

TEST(OstravelUsage, SaysWhatItDoesWhereItWritesAndItsStatuses) {
  for (const Build& build : builds) {
    const std::string usage = usage_of(build.program);
    EXPECT_EQ(usage.rfind("Usage: Ostravel [--help | --version]\n", 0), 0u) << usage;
    for (const char* says : {"100 digits of pi", "Ostravel_CIFRITCHKI.txt", "current directory",
                             "Exit status: 0", "7 when", "2 for"}) {
      EXPECT_NE(usage.find(says), std::string::npos) << says << " in\n" << usage;
    }
    // Only the Linux build has a priority step to tell of.
    EXPECT_EQ(usage.find("priority") != std::string::npos, build.priority_step) << usage;
  }
}

enum class Answer { usage, version, refused };

struct ArgumentsCase {
  const char* name;
  std::vector<std::string> args;
  Answer answer;
  const char* unexpected;  // named in the refusal
};

void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

class OstravelArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(OstravelArguments, AnswersOrRefusesWithoutRunning) {
  const ArgumentsCase& c = GetParam();
  for (const Build& build : builds) {
    SCOPED_TRACE(build.program);
    ScratchFolder dir;
    std::vector<std::string> argv = {build.program};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const Outcome run = run_in_with_args(argv, dir.path);
    const std::string usage = usage_of(build.program);
    switch (c.answer) {
      case Answer::usage:
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, usage);
        EXPECT_EQ(run.err, "");
        break;
      case Answer::version:
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "Ostravel (Quorvist benchmark suite) " QUORVIST_VERSION "\n");
        EXPECT_EQ(run.err, "");
        break;
      case Answer::refused:
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Ostravel: unexpected argument '" + std::string(c.unexpected) +
                               "': the benchmark takes no arguments.\n\n" + usage);
        break;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/" + output_name)) << "no run";
  }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, OstravelArguments,
    testing::Values(ArgumentsCase{"help", {"--help"}, Answer::usage, ""},
                    ArgumentsCase{"version", {"--version"}, Answer::version, ""},
                    ArgumentsCase{"short_help", {"-h"}, Answer::refused, "-h"},
                    ArgumentsCase{"word", {"run"}, Answer::refused, "run"},
                    ArgumentsCase{"empty", {""}, Answer::refused, ""},
                    ArgumentsCase{"help_and_version", {"--help", "--version"}, Answer::refused, "--version"},
                    ArgumentsCase{"version_and_word", {"--version", "x"}, Answer::refused, "x"},
                    ArgumentsCase{"word_then_help", {"x", "--help"}, Answer::refused, "x"}),
    [](const testing::TestParamInfo<ArgumentsCase>& info) { return info.param.name; });

// The shipped program runs for minutes; its first line is enough. With its
// standard output unbuffered, that line reaches the pipe when it is printed.
// When the clock reads the same second at the start and at the line's arrival,
// the program's start time and its reading for the line fall in that second
// too, and the line shows one digit in the first second. Otherwise the second
// may have turned in between: 1 div 2 digits per second is 0, and the time
// left is 1,000,000 div 1 seconds, of which the line shows the last six digits.
TEST(OstravelShipped, FirstLineShowsOneDigit) {
  ScratchFolder dir;
  Command shipped{{"stdbuf", "-o0", OSTRAVEL_SHIPPED}};
  shipped.dir = dir.path;
  std::time_t arrival = 0;
  shipped.enough = [&arrival](const std::string& out) {
    if (out.find('\r') == std::string::npos) return false;
    arrival = std::time(nullptr);
    return true;
  };
  const std::time_t start = std::time(nullptr);
  const Outcome run = support::run(shipped);

  const Console console = split_console(run.out);
  EXPECT_EQ(after_priority_line(console.header),
            "Dumping 1,000,000 digits to 'Ostravel_CIFRITCHKI.txt' ...\n");
  ASSERT_FALSE(console.progress.empty()) << run.out;
  const std::string first_second =
      "|; Digits-So-Far = 1; Digits-Per-Second = 1 DPS; ETA: 500,000 seconds";
  const std::string second_turned =
      "|; Digits-So-Far = 1; Digits-Per-Second = 0 DPS; ETA: 000,000 seconds";
  const std::string& first = console.progress.front();
  if (arrival == start) {
    EXPECT_EQ(first, first_second);
  } else {
    EXPECT_TRUE(first == first_second || first == second_turned) << first;
  }
}

}  // namespace
