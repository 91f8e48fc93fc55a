/*
 * Tests the command-line builders on their own. With a plain folder they must give exactly the
 * fixture lines, and with an odd folder every path must be one single-quoted sh word. The
 * model-line check must choose between the two bandwidth builds, and sh_word must bring any path
 * back unchanged through a real sh.
 */
#include "frontend/report/command_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/report/command_line_fixtures.h"
#include "frontend/report/shell_word.h"
#include "tests/support/run.h"

namespace report {
namespace {

TEST(CommandLines, PlainDirectoryGivesTheLinesAsWritten) {
  std::vector<std::string> lines = probe_command_lines("/opt/bench/");
  lines.push_back(governor_command_line);
  lines.push_back(bandwidth_command_line("/opt/bench/", false));
  lines.push_back(factorization_command_line("/opt/bench/"));
  // The directory goes in with its trailing slash; under("/opt", ...) turns <parent>/bench into
  // /opt/bench.
  EXPECT_EQ(lines, under("/opt", plain_folder_commands));
  EXPECT_EQ(bandwidth_command_line("/opt/bench/", true),
            "sudo nice -n -20 /opt/bench/Ruvalto.elf >/opt/bench/Quorvist.log");
}

TEST(CommandLines, OddDirectoryIsQuoted) {
  const std::string dir = "/home/u/My 'Bench' $(x)/";
  EXPECT_EQ(probe_command_lines(dir).front(),
            R"(sudo dmidecode --type 1 | grep -i -m1 "Family:" >'/home/u/My '\''Bench'\'' $(x)/Quorvist.log')");
  EXPECT_EQ(factorization_command_line(dir),
            R"(sudo nice -n -20 '/home/u/My '\''Bench'\'' $(x)/Glenwarp.elf' >'/home/u/My '\''Bench'\'' $(x)/Quorvist.log')");
  EXPECT_EQ(bandwidth_command_line(dir, false),
            R"(sudo nice -n -20 '/home/u/My '\''Bench'\'' $(x)/Femsorid.elf' 6 max >'/home/u/My '\''Bench'\'' $(x)/Quorvist.log')");
}

TEST(CommandLines, CeleronInAnyCaseChoosesTheXmmBuild) {
  struct Case {
    const char* model_line;
    bool celeron;
  };
  // The match ignores case but needs the word unbroken: a blank inside it, an empty line or
  // another maker's model all give false.
  const Case cases[] = {
      {"Model name:   Intel(R) Celeron(R) N4020 CPU @ 1.10GHz", true},
      {"Model name:   intel celeron", true},
      {"cElErOn", true},
      {"", false},
      {"Model name:   AMD EPYC 9B14", false},
      {"CELE RON", false},
  };
  for (const Case& c : cases) EXPECT_EQ(names_celeron(c.model_line), c.celeron) << c.model_line;
}

// What sh makes of the word: it must come back as the very same bytes.
std::string through_sh(const std::string& word) { return support::run_shell("printf %s " + word).out; }

TEST(ShellWord, EveryPathComesThroughShAsOneWord) {
  // The paths cover quotes, $ expansion, command substitution, separators, an embedded newline,
  // globs, a tilde, non-ASCII bytes, and words made only of quotes.
  const char* const paths[] = {
      "/opt/q/Quorvist.log",
      "/home/u/My Bench/Quorvist.log",
      "/tmp/it's/x",
      "/tmp/\"dq\"/x",
      "/tmp/$HOME/x",
      "/tmp/$(echo pwned)/x",
      "/tmp/`echo pwned`/x",
      "/tmp/a;echo pwned/x",
      "/tmp/a\nb/x",
      "/tmp/*/x",
      "/tmp/~x/\\n",
      "/tmp/Bildschirmf\xc3\xa4hig/x",
      "''",
      "'",
  };
  for (const char* path : paths) EXPECT_EQ(through_sh(sh_word(path)), path) << sh_word(path);
}

TEST(ShellWord, PlainPathsStayAsWritten) {
  // Paths made only of letters, digits and _ . / - + , : @ % come back bare; a blank or a tilde
  // forces single quotes.
  EXPECT_EQ(sh_word("/usr/local/bench_2.1/x-y+z,w:v@u%t"), "/usr/local/bench_2.1/x-y+z,w:v@u%t");
  EXPECT_EQ(sh_word("/a b"), "'/a b'");
  EXPECT_EQ(sh_word("/~u"), "'/~u'");
}

}  // namespace
}  // namespace report
