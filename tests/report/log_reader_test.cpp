/*
 * Tests the two log read-backs. read_back_probe fills fourteen probe variables by position from
 * the probe log's first lines and sends one message when the log is short. read_last_line keeps
 * the last line the reader returns. Each case writes its log into a fresh scratch folder and
 * gathers messages through the sink, so both the variables and every message are checked.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/files.h"
#include "frontend/report/read_back.h"
#include "tests/support/scratch_folder.h"

namespace report {
namespace {

using support::ScratchFolder;
using support::write_file;

std::vector<std::string> probe_variables(const state::State& s) {
  return {s.L1,  s.L1PRODUCT, s.L2,  s.L3,  s.L4,  s.L01, s.L02,
          s.L03, s.L04,       s.L05, s.L06, s.L07, s.L08, s.L09};
}

std::string lines(int first, int last, const char* ending = "\n") {
  std::string log;
  for (int n = first; n <= last; ++n) log += "line " + std::to_string(n) + ending;
  return log;
}

std::vector<std::string> names(int first, int last) {
  std::vector<std::string> v;
  for (int n = first; n <= last; ++n) v.push_back("line " + std::to_string(n));
  return v;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The nine lines lscpu gives when no dmidecode line reached the log, so every variable past the
// ninth falls short.
const std::string nine_lscpu_lines =
    "Model name:                      Fakon\n"
    "Thread(s) per core:              2\n"
    "Core(s) per socket:              4\n"
    "Socket(s):                       1\n"
    "CPU max MHz:                     4700.0000\n"
    "L1d cache:                       192 KiB\n"
    "L1i cache:                       128 KiB\n"
    "L2 cache:                        5 MiB\n"
    "L3 cache:                        12 MiB\n";

TEST(ReadBackProbe, FillsTheVariablesByPosition) {
  struct Case {
    const char* name;
    std::string log;
    std::vector<std::string> expected;
    std::string short_log;  // what the one message for a short log says, after the path
  };
  // Fourteen empty strings: what an empty or missing log leaves.
  const std::vector<std::string> none(14, "");
  // A missing fourteenth line, or one shorter than two bytes, becomes "L3 cache: NONE"; two bytes
  // are kept. Only the last CR before a line feed is stripped, and without a final line feed a
  // trailing CR stays. Empty lines still take their places. The message counts lines against the
  // thirteen read directly, but an empty log sends none.
  const Case cases[] = {
      {"fourteen lines", lines(1, 14), names(1, 14), ""},
      {"fifteen lines: the last is never read", lines(1, 15), names(1, 14), ""},
      {"thirteen lines", lines(1, 13), concat(names(1, 13), {"L3 cache: NONE"}), ""},
      {"one-byte fourteenth line", lines(1, 13) + "x\n",
       concat(names(1, 13), {"L3 cache: NONE"}), ""},
      {"two-byte fourteenth line", lines(1, 13) + "xy\n", concat(names(1, 13), {"xy"}), ""},
      {"CR LF endings", lines(1, 14, "\r\n"), names(1, 14), ""},
      {"only the last CR goes", lines(1, 13, "\r\n") + "end\r\r\n",
       concat(names(1, 13), {"end\r"}), ""},
      {"no final line feed", lines(1, 13) + "last line", concat(names(1, 13), {"last line"}), ""},
      {"no final line feed keeps its CR", lines(1, 13) + "last\r", concat(names(1, 13), {"last\r"}),
       ""},
      {"empty log", "", none, ""},
      {"only the nine lscpu lines", nine_lscpu_lines,
       {"Model name:                      Fakon", "Thread(s) per core:              2",
        "Core(s) per socket:              4", "Socket(s):                       1",
        "CPU max MHz:                     4700.0000", "L1d cache:                       192 KiB",
        "L1i cache:                       128 KiB", "L2 cache:                        5 MiB",
        "L3 cache:                        12 MiB", "", "", "", "", "L3 cache: NONE"},
       ": Input past end of file: the log held 9 lines of the 13 the report reads, so report rows 9 to 12 "
       "stay empty"},
      // Rows 1, 2, 3 and 5 keep their labels: what a short log leaves out is
      // named as it shows.
      {"a single byte", "x", concat({"x"}, concat(std::vector<std::string>(12, ""), {"L3 cache: NONE"})),
       ": Input past end of file: the log held 1 line of the 13 the report reads, so report rows 4 and 6 to "
       "12 stay empty and rows 1, 3 and 5 show only their labels"},
      {"two lines", lines(1, 2), concat(names(1, 2), concat(std::vector<std::string>(11, ""), {"L3 cache: NONE"})),
       ": Input past end of file: the log held 2 lines of the 13 the report reads, so report rows 4 and 6 to "
       "12 stay empty and rows 3 and 5 show only their labels"},
      {"three lines: the memory type without its maker", lines(1, 3),
       concat(names(1, 3), concat(std::vector<std::string>(10, ""), {"L3 cache: NONE"})),
       ": Input past end of file: the log held 3 lines of the 13 the report reads, so report rows 4 and 6 to "
       "12 stay empty, row 5 shows only its label and row 3 lacks the memory maker"},
      {"five lines", lines(1, 5), concat(names(1, 5), concat(std::vector<std::string>(8, ""), {"L3 cache: NONE"})),
       ": Input past end of file: the log held 5 lines of the 13 the report reads, so report rows 6 to 12 "
       "stay empty and row 5 shows only its label"},
      {"twelve lines", lines(1, 12), concat(names(1, 12), {"", "L3 cache: NONE"}),
       ": Input past end of file: the log held 12 lines of the 13 the report reads, so report row 12 stays "
       "empty"},
      {"empty lines count", "\n\n\n\n" + lines(5, 14), concat({"", "", "", ""}, names(5, 14)), ""},
  };
  for (const Case& c : cases) {
    ScratchFolder dir;
    write_file(dir.file("Quorvist.log"), c.log);
    state::State s;
    std::vector<std::string> failures;
    read_back_probe(s, dir.file("Quorvist.log"),
                    [&](const std::string& m) { failures.push_back(m); });
    EXPECT_EQ(probe_variables(s), c.expected) << c.name;
    const std::vector<std::string> expected_failures =
        c.short_log.empty() ? std::vector<std::string>{} : std::vector<std::string>{dir.file("Quorvist.log") + c.short_log};
    EXPECT_EQ(failures, expected_failures) << c.name;
  }
}

// A log that does not exist is left behind as an empty file with no message, and all fourteen
// variables stay empty, not even L09 getting "L3 cache: NONE".
TEST(ReadBackProbe, MissingLogIsCreatedEmpty) {
  ScratchFolder dir;
  state::State s;
  std::vector<std::string> failures;
  read_back_probe(s, dir.file("Quorvist.log"), [&](const std::string& m) { failures.push_back(m); });
  EXPECT_EQ(probe_variables(s), std::vector<std::string>(14, ""));
  EXPECT_TRUE(failures.empty());
  struct stat st;
  ASSERT_EQ(stat(dir.file("Quorvist.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
}

TEST(ReadBackProbe, LogThatCannotBeOpenedIsReportedAndReadsNothing) {
  ScratchFolder dir;
  // A directory where the log should be cannot be opened for writing, even by root.
  ASSERT_EQ(mkdir(dir.file("Quorvist.log").c_str(), 0755), 0);
  state::State s;
  // L is given a value first, to show that read_last_line leaves it in place when the log cannot
  // be opened.
  s.L = "kept";
  std::vector<std::string> failures;
  const FailureSink sink = [&](const std::string& m) { failures.push_back(m); };
  read_back_probe(s, dir.file("Quorvist.log"), sink);
  EXPECT_EQ(probe_variables(s), std::vector<std::string>(14, ""));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("Quorvist.log"), std::string::npos);
  // The same sink takes the second message, so the count reaches two: each read-back reports its
  // own failure to open.
  read_last_line(s.L, dir.file("Quorvist.log"), sink);
  EXPECT_EQ(s.L, "kept");
  EXPECT_EQ(failures.size(), 2u);
}

TEST(ReadLastLine, EndsWithTheLastLineTheReaderReturns) {
  struct Case {
    const char* name;
    std::string log;
    std::string expected;
  };
  // One or two trailing empty lines are passed over, but three make the result empty. A last piece
  // without a line feed counts only from three bytes on: "xyz" replaces "result: 5", while "xy"
  // does not.
  const Case cases[] = {
      {"one line", "result: 5\n", "result: 5"},
      {"several lines", "a\nb\nresult: 5\n", "result: 5"},
      {"no final line feed", "a\nresult: 5", "result: 5"},
      {"CR LF", "a\r\nresult: 5\r\n", "result: 5"},
      {"one trailing empty line", "a\nresult: 5\n\n", "result: 5"},
      {"two trailing empty lines", "a\nresult: 5\n\n\n", "result: 5"},
      {"three trailing empty lines", "a\nresult: 5\n\n\n\n", ""},
      {"one-byte remainder", "a\nresult: 5\nx", "result: 5"},
      {"two-byte remainder", "a\nresult: 5\nxy", "result: 5"},
      {"three-byte remainder", "a\nresult: 5\nxyz", "xyz"},
      {"empty log keeps the earlier value", "", "earlier"},
  };
  for (const Case& c : cases) {
    ScratchFolder dir;
    write_file(dir.file("Quorvist.log"), c.log);
    // Seeded so the empty-log case can show that the earlier value is kept.
    std::string line = "earlier";
    std::vector<std::string> failures;
    read_last_line(line, dir.file("Quorvist.log"),
                   [&](const std::string& m) { failures.push_back(m); });
    EXPECT_EQ(line, c.expected) << c.name;
    EXPECT_TRUE(failures.empty()) << c.name;
  }
}

}  // namespace
}  // namespace report
