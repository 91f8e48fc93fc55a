/*
 * Tests program_option and the texts the program prints. A whole command line counts as an option
 * only when it exactly matches one option spelling and no file of that name exists. The usage text
 * is checked for its first line, some phrases it must contain, a final line feed and lines no
 * wider than 80 columns.
 */
#include "frontend/program_options.h"
#include "suite/help_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace frontend {
namespace {

TEST(ProgramOption, OnlyAWholeCommandLineThatNamesNoFileIsAnOption) {
  struct Row {
    std::string command_line;
    std::set<std::string> files;
    ProgramOption expected;
  };
  const Row rows[] = {
      {"--help", {}, ProgramOption::Help},
      {"-h", {}, ProgramOption::Help},
      {"--version", {}, ProgramOption::Version},
      {"--mode", {}, ProgramOption::Mode},
      // Anything else is a picture path or, naming none, benchmark mode.
      {"", {}, ProgramOption::None},
      {"--help --version", {}, ProgramOption::None},
      {"--help ", {}, ProgramOption::None},
      {"-help", {}, ProgramOption::None},
      {"--HELP", {}, ProgramOption::None},
      {"-v", {}, ProgramOption::None},
      {"--benchmark", {}, ProgramOption::None},
      {"cat.png", {"cat.png"}, ProgramOption::None},
      // A file of that name is the user's picture path, not the option.
      {"--help", {"--help"}, ProgramOption::None},
      {"--version", {"--version"}, ProgramOption::None},
      {"--mode", {"--mode"}, ProgramOption::None},
      {"--mode ", {}, ProgramOption::None},
      {"-h", {"--help"}, ProgramOption::Help},
  };
  for (const Row& row : rows) {
    // The second argument says whether a file named exactly as the command line exists. So the -h
    // row with a --help file still gives Help, because no file named -h is listed.
    const ProgramOption got = program_option(row.command_line, row.files.count(row.command_line) != 0);
    EXPECT_EQ(int(got), int(row.expected)) << "command line \"" << row.command_line << "\"";
  }
}

TEST(ProgramOption, TextsNameTheProgramAndEndWithALineFeed) {
  EXPECT_EQ(version_text(), std::string("Quorvist (Quorvist benchmark suite) ") + QUORVIST_VERSION + "\n");
  const std::string usage = quorvist_usage();
  EXPECT_EQ(usage.rfind("Usage: quorvist [PICTURE | --benchmark]\n", 0), 0u) << usage;
  for (const char* says : {"bin/Quorvist", "~/.local/state/quorvist/run/", "results.jsonl"})
    EXPECT_NE(usage.find(says), std::string::npos) << says << " in\n" << usage;
  EXPECT_EQ(usage.back(), '\n');
  // Each line runs from start to the next line feed, so the last line is measured only because the
  // usage ends with one.
  for (size_t start = 0, end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << "a usage line wider than a terminal: " << usage.substr(start, end - start);
}

}  // namespace
}  // namespace frontend
