/*
 * Checks parse_bandwidth_args against a table of argument lists: each case gives the words after
 * the program name, whether they should parse and, when they should, the repetitions, figure and
 * buffer size expected. A second test checks that a rejected word appears in quotes in the error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companions/bandwidth/bandwidth_args.h"

namespace {

// The expected fields are read only when `good` is true, so rejected cases carry zeros there.
struct ArgsCase {
  std::vector<const char*> argv;  // after the program name
  bool good;
  int repetitions;
  Figure figure;
  size_t buffer_mib;
};

// The table bounds what is accepted: repetitions of 1 to 100 in plain digits, a figure of exactly
// "max" (best) or "avg" (mean) in lower case, and a buffer of 1 to 65536. Signs, trailing letters,
// an empty word, overflow and a fourth word are rejected.
const ArgsCase args_cases[] = {
    {{}, true, 0, Figure::best, 0},  // 0: the stopping rule chooses
    {{"6", "max"}, true, 6, Figure::best, 0},
    {{"3", "avg"}, true, 3, Figure::mean, 0},
    {{"1"}, true, 1, Figure::best, 0},
    {{"100", "max", "4"}, true, 100, Figure::best, 4},
    {{"2", "avg", "65536"}, true, 2, Figure::mean, 65536},
    {{"0"}, false, 0, Figure::best, 0},
    {{"101"}, false, 0, Figure::best, 0},
    {{"-3"}, false, 0, Figure::best, 0},
    {{"+3"}, false, 0, Figure::best, 0},
    {{"6x"}, false, 0, Figure::best, 0},
    {{""}, false, 0, Figure::best, 0},
    {{"99999999999999999999999"}, false, 0, Figure::best, 0},
    {{"6", "MAX"}, false, 0, Figure::best, 0},
    {{"6", "min"}, false, 0, Figure::best, 0},
    {{"6", "max", "0"}, false, 0, Figure::best, 0},
    {{"6", "max", "65537"}, false, 0, Figure::best, 0},
    {{"6", "max", "4", "extra"}, false, 0, Figure::best, 0},
};

TEST(BandwidthArgs, AcceptsTheDocumentedFormsAndRejectsTheRest) {
  for (const ArgsCase& c : args_cases) {
    // The parser reads a full argv, so each case's words follow a program name, and argc counts
    // that name too.
    std::vector<const char*> argv = {"Femsorid.elf"};
    argv.insert(argv.end(), c.argv.begin(), c.argv.end());
    std::string shown;
    // Each word is shown quoted so that an empty argument is still visible in the trace.
    for (const char* arg : c.argv) shown += std::string(" \"") + arg + "\"";
    SCOPED_TRACE("arguments:" + shown);

    const ParsedBandwidthArgs parsed = parse_bandwidth_args(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(parsed.error.empty(), c.good) << parsed.error;
    if (!c.good) continue;
    EXPECT_EQ(parsed.args.repetitions, c.repetitions);
    EXPECT_EQ(parsed.args.figure, c.figure);
    EXPECT_EQ(parsed.args.buffer_mib, c.buffer_mib);
  }
}

TEST(BandwidthArgs, ErrorNamesTheBadArgument) {
  const char* argv[] = {"Ruvalto.elf", "6", "median"};
  EXPECT_NE(parse_bandwidth_args(3, argv).error.find("\"median\""), std::string::npos);
}

}  // namespace
