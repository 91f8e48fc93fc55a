#include "report/command_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "report/shell_word.h"

namespace {

TEST(CommandLines, PlainDirectoryGivesTheLinesAsWritten) {
  const std::vector<std::string> expected = {
      R"(sudo dmidecode --type 1 | grep -i -m1 "Family:" >/opt/bench-2.1/Quorvist.log)",
      R"(sudo dmidecode --type 1 | grep -i -m1 "Product Name:" >>/opt/bench-2.1/Quorvist.log)",
      R"(sudo dmidecode --type 17 | grep -i -m1 "Type:" >>/opt/bench-2.1/Quorvist.log)",
      R"(sudo dmidecode --type 17 | grep -i -m1 "Manufacturer:" >>/opt/bench-2.1/Quorvist.log)",
      R"(sudo dmidecode --type 17 | grep -i -m1 "Configured Memory Speed:" >>/opt/bench-2.1/Quorvist.log)",
      R"(lscpu | grep -i -m1 "Model name:" >>/opt/bench-2.1/Quorvist.log)",
      R"(lscpu | grep -i -m1 "Thread(s) per core:" >>/opt/bench-2.1/Quorvist.log)",
      R"(lscpu | grep -i -m1 "Core(s) per socket:" >>/opt/bench-2.1/Quorvist.log)",
      R"(lscpu | grep -i -m1 "Socket(s):" >>/opt/bench-2.1/Quorvist.log)",
      R"(lscpu | grep -i -m1 "CPU max MHz:" >>/opt/bench-2.1/Quorvist.log)",
      R"(lscpu | grep -i -m1 "L1d cache" >>/opt/bench-2.1/Quorvist.log)",
      R"(lscpu | grep -i -m1 "L1i cache" >>/opt/bench-2.1/Quorvist.log)",
      R"(lscpu | grep -m1 "L2 cache" >>/opt/bench-2.1/Quorvist.log)",
      R"(lscpu | grep -m1 "L3 cache" >>/opt/bench-2.1/Quorvist.log)",
  };
  EXPECT_EQ(probe_command_lines("/opt/bench-2.1/"), expected);
  EXPECT_EQ(bandwidth_command_line("/opt/bench-2.1/", false),
            "sudo nice -n -20 /opt/bench-2.1/Femsorid.elf 6 max >/opt/bench-2.1/Quorvist.log");
  EXPECT_EQ(bandwidth_command_line("/opt/bench-2.1/", true),
            "sudo nice -n -20 /opt/bench-2.1/Ruvalto.elf >/opt/bench-2.1/Quorvist.log");
  EXPECT_EQ(factorization_command_line("/opt/bench-2.1/"),
            "sudo nice -n -20 /opt/bench-2.1/Glenwarp.elf >/opt/bench-2.1/Quorvist.log");
  EXPECT_STREQ(governor_command_line,
               "echo performance | tee /sys/devices/system/cpu/cpu*/cpufreq/scaling_governor");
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
std::string through_sh(const std::string& word) {
  const std::string command = "printf %s " + word;
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "<popen failed>";
  char buffer[256];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(ShellWord, EveryPathComesThroughShAsOneWord) {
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
  EXPECT_EQ(sh_word("/usr/local/bench_2.1/x-y+z,w:v@u%t"), "/usr/local/bench_2.1/x-y+z,w:v@u%t");
  EXPECT_EQ(sh_word("/a b"), "'/a b'");
  EXPECT_EQ(sh_word("/~u"), "'/~u'");
}

}  // namespace
