// Runs small builds of Ostravel, and the start of the shipped one, as real
// programs in scratch directories.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/run.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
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

// Every thread count 1 to 8 writes the single-thread run's file and progress
// lines, on arrays of 331 to 33,334 cells: blocks uneven, smaller than a batch
// of passes, and (99 digits on 8 threads) of 41 or 42 cells. The runs of 100
// digits end inside a group of nines. The single-thread files are checked
// against pi above.
TEST(OstravelThreads, EveryThreadCountWritesTheSameDigitsAndLines) {
  for (const char* program : {OSTRAVEL_99, OSTRAVEL_100, OSTRAVEL_10000, OSTRAVEL_100_WIN32_RULES}) {
    SCOPED_TRACE(program);
    ScratchFolder single_dir;
    const Outcome single = run_in(program, single_dir.path);
    ASSERT_EQ(single.status, 0);
    const std::string digits = read_file(single_dir.path + "/" + output_name);
    const Console single_console = split_console(single.out);
    for (int threads = 1; threads <= 8; ++threads) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      ScratchFolder dir;
      const Outcome run = run_in_with_args({program, "--threads", std::to_string(threads)}, dir.path);
      ASSERT_EQ(run.how(), "exit 0") << run.err;
      EXPECT_EQ(read_file(dir.path + "/" + output_name), digits);
      const Console console = split_console(run.out);
      const std::string announcement = single_console.header.substr(0, single_console.header.size() - 5) +
                                       " with " + std::to_string(threads) +
                                       (threads == 1 ? " thread" : " threads") + " ...\n";
      EXPECT_EQ(console.header, announcement);
      ASSERT_EQ(console.progress.size(), single_console.progress.size());
      for (size_t n = 0; n < console.progress.size(); ++n) {
        ASSERT_EQ(digits_so_far(console.progress[n]), digits_so_far(single_console.progress[n])) << n;
      }
      EXPECT_EQ(console.tail, "\n");
    }
  }
}

// "all" is the processors the program may run on, not those the machine has.
TEST(OstravelThreads, AllMeansTheProcessorsInTheAffinityMask) {
  ScratchFolder dir;
  const Outcome run = run_in_with_args({"taskset", "-c", "0", OSTRAVEL_99, "--threads", "all"}, dir.path);
  ASSERT_EQ(run.how(), "exit 0") << run.err;
  EXPECT_NE(run.out.find("Dumping 99 digits to 'Ostravel_CIFRITCHKI.txt' with 1 thread ...\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(read_file(dir.path + "/" + output_name), pi_99);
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

// Where the file's writes fail: /dev/full refuses the first one the stream
// flushes, a 16 KiB tmpfs the one past its size, as a full disk does.
enum class FullPlace { dev_full, small_tmpfs };

struct WriteFailureCase {
  const char* name;
  const char* program;
  bool priority_line;
  FullPlace place;
  const char* announced;
  // The last line shown: all digits for a run that fits in one stream
  // buffer, the first line when every line flushes the file, else at most
  // the file's room and a buffer or two more, well before the run's end.
  int shown_at_least, shown_at_most;
  const char* threads = nullptr;  // the --threads argument, if any
};

void PrintTo(const WriteFailureCase& c, std::ostream* os) { *os << c.name; }

class OstravelWriteFailure : public testing::TestWithParam<WriteFailureCase> {};

// A small tmpfs under the scratch folder, unmounted when this goes.
struct SmallTmpfs {
  std::string path;
  bool mounted = false;
  explicit SmallTmpfs(const std::string& where) : path(where) {
    std::filesystem::create_directory(path);
    mounted = support::run({{"mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs", path}}).status == 0;
  }
  ~SmallTmpfs() {
    if (mounted) support::run({{"umount", path}});
  }
};

TEST_P(OstravelWriteFailure, StopsAtTheFirstFailedWriteWithItsReasonAndSeven) {
  const WriteFailureCase& c = GetParam();
  ScratchFolder scratch;
  std::string dir = scratch.path;
  std::optional<SmallTmpfs> tmpfs;
  if (c.place == FullPlace::dev_full) {
    std::filesystem::create_symlink("/dev/full", dir + "/" + output_name);
  } else {
    tmpfs.emplace(scratch.file("full"));
    if (!tmpfs->mounted) GTEST_SKIP() << "mounting a tmpfs needs root";
    dir = tmpfs->path;
  }

  std::vector<std::string> argv = {c.program};
  if (c.threads) argv.insert(argv.end(), {"--threads", c.threads});
  const Outcome run = run_in_with_args(argv, dir);
  EXPECT_EQ(run.status, 7) << run.how();
  const Console console = split_console(run.out);
  const std::string header = c.priority_line ? after_priority_line(console.header) : console.header;
  const std::string on_threads = c.threads ? std::string(" with ") + c.threads + " threads" : "";
  EXPECT_EQ(header, std::string("Dumping ") + c.announced + " digits to 'Ostravel_CIFRITCHKI.txt'" +
                        on_threads + " ...\n");
  ASSERT_FALSE(console.progress.empty()) << run.out;
  const int shown = digits_so_far(console.progress.back());
  EXPECT_GE(shown, c.shown_at_least);
  EXPECT_LE(shown, c.shown_at_most);
  EXPECT_EQ(console.tail, "\nGortashime: Can't write file Ostravel_CIFRITCHKI.txt: No space left on device.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Places, OstravelWriteFailure,
    testing::Values(
        WriteFailureCase{"linux", OSTRAVEL_100, true, FullPlace::dev_full, "100", 101, 101},
        WriteFailureCase{"win32_rules", OSTRAVEL_100_WIN32_RULES, false, FullPlace::dev_full, "100", 1, 1},
        WriteFailureCase{"shipped_dev_full", OSTRAVEL_SHIPPED, true, FullPlace::dev_full, "1,000,000", 1,
                         65'536},
        WriteFailureCase{"shipped_small_tmpfs", OSTRAVEL_SHIPPED, true, FullPlace::small_tmpfs, "1,000,000",
                         16'384, 16'384 + 65'536},
        WriteFailureCase{"shipped_small_tmpfs_on_threads", OSTRAVEL_SHIPPED, true, FullPlace::small_tmpfs,
                         "1,000,000", 16'384, 16'384 + 65'536, "3"}),
    [](const testing::TestParamInfo<WriteFailureCase>& info) { return info.param.name; });

// Stopped by a signal, the run writes out every digit it has shown, says how
// many the file holds, and ends by the signal, so a shell or script sees it.
TEST(OstravelStopped, FileHoldsEveryDigitShownAndTheSignalEndsIt) {
  const Outcome pi = support::run({{"pi", "100000"}});
  ASSERT_EQ(pi.status, 0) << pi.err;
  // The threaded run stops the same way, its threads still sweeping.
  for (const auto& [signal, arguments] : {std::pair<int, std::vector<std::string>>{SIGINT, {}},
                                          {SIGTERM, {}},
                                          {SIGINT, {"--threads", "3"}}}) {
    SCOPED_TRACE(strsignal(signal) + std::string(arguments.empty() ? "" : " on threads"));
    ScratchFolder dir;
    Command shipped{{OSTRAVEL_SHIPPED}};
    shipped.argv.insert(shipped.argv.end(), arguments.begin(), arguments.end());
    shipped.dir = dir.path;
    support::Running running(shipped);
    ASSERT_TRUE(running.started());
    // The output reaches its file a buffer at a time; the first buffer
    // holds dozens of progress lines.
    bool sent = false;
    const Outcome early = running.finish(60s, [&] {
      if (!sent && running.out().find('\r') != std::string::npos) sent = kill(running.pid(), signal) == 0;
      return false;
    });
    ASSERT_TRUE(early.signalled && !early.killed) << early.how() << "\n" << early.out;
    EXPECT_EQ(early.status, 128 + signal);

    const Console console = split_console(early.out);
    ASSERT_FALSE(console.progress.empty()) << early.out;
    const int shown = digits_so_far(console.progress.back());
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 100'000) << "the run should have stopped long before";
    char count[32];
    std::snprintf(count, sizeof count, "%d", shown);
    std::string grouped = count;
    for (int at = int(grouped.size()) - 3; at > 0; at -= 3) grouped.insert(size_t(at), ",");
    EXPECT_EQ(console.tail, "\nStopped by " + std::string(signal == SIGINT ? "SIGINT" : "SIGTERM") +
                                ": Ostravel_CIFRITCHKI.txt holds " + grouped + " digits.\n");
    // "3." and the decimals shown, each the digit of pi it should be.
    EXPECT_EQ(read_file(dir.file(output_name)), pi.out.substr(0, size_t(shown) + 1));
  }
}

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
    // Linux users type the installed launcher's name; the Windows program is run by its own.
    const char* usage_line = build.priority_step
                                 ? "Usage: ostravel [--threads N | --threads all | --engine | --help | --version]\n"
                                 : "Usage: Ostravel [--threads N | --threads all | --engine | --help | --version]\n";
    EXPECT_EQ(usage.rfind(usage_line, 0), 0u) << usage;
    for (const char* says : {"100 digits of pi", "Ostravel_CIFRITCHKI.txt", "current directory",
                             "Exit status: 0", "7 when", "2 for", "one thread", "--threads N",
                             "N processors", "--threads all", "affinity"}) {
      EXPECT_NE(usage.find(says), std::string::npos) << says << " in\n" << usage;
    }
    // Only the Linux build has a priority step to tell of.
    EXPECT_EQ(usage.find("priority") != std::string::npos, build.priority_step) << usage;
  }
}

enum class Answer { usage, version, engine, refused };

struct ArgumentsCase {
  const char* name;
  std::vector<std::string> args;
  Answer answer;
  const char* refusal;  // the line before the usage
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
      case Answer::engine:
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out == "avx512\n" || run.out == "avx2\n" || run.out == "sse2\n" || run.out == "portable\n")
            << run.out;
        EXPECT_EQ(run.err, "");
        break;
      case Answer::refused:
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Ostravel: " + std::string(c.refusal) + ".\n\n" + usage);
        break;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/" + output_name)) << "no run";
  }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, OstravelArguments,
    testing::Values(
        ArgumentsCase{"help", {"--help"}, Answer::usage, ""},
        ArgumentsCase{"version", {"--version"}, Answer::version, ""},
        ArgumentsCase{"engine", {"--engine"}, Answer::engine, ""},
        ArgumentsCase{"engine_and_word", {"--engine", "x"}, Answer::refused, "unexpected argument 'x'"},
        ArgumentsCase{"short_help", {"-h"}, Answer::refused, "unexpected argument '-h'"},
        ArgumentsCase{"word", {"run"}, Answer::refused, "unexpected argument 'run'"},
        ArgumentsCase{"empty", {""}, Answer::refused, "unexpected argument ''"},
        ArgumentsCase{"help_and_version", {"--help", "--version"}, Answer::refused,
                      "unexpected argument '--version'"},
        ArgumentsCase{"version_and_word", {"--version", "x"}, Answer::refused, "unexpected argument 'x'"},
        ArgumentsCase{"word_then_help", {"x", "--help"}, Answer::refused, "unexpected argument 'x'"},
        ArgumentsCase{"threads_without_count", {"--threads"}, Answer::refused,
                      "a thread count (1 to 1024, or all) must follow '--threads'"},
        ArgumentsCase{"threads_zero", {"--threads", "0"}, Answer::refused,
                      "--threads takes a whole number from 1 to 1024 or 'all', not '0'"},
        ArgumentsCase{"threads_too_many", {"--threads", "1025"}, Answer::refused,
                      "--threads takes a whole number from 1 to 1024 or 'all', not '1025'"},
        ArgumentsCase{"threads_signed", {"--threads", "+2"}, Answer::refused,
                      "--threads takes a whole number from 1 to 1024 or 'all', not '+2'"},
        ArgumentsCase{"threads_trailing_text", {"--threads", "2x"}, Answer::refused,
                      "--threads takes a whole number from 1 to 1024 or 'all', not '2x'"},
        ArgumentsCase{"threads_then_word", {"--threads", "2", "x"}, Answer::refused,
                      "unexpected argument 'x'"},
        ArgumentsCase{"help_then_threads", {"--help", "--threads", "2"}, Answer::refused,
                      "unexpected argument '--threads'"}),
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
