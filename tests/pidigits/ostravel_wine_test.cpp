// The 32-bit Windows build of a 100-digit Ostravel, run under wine.
#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/run.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace support;

const std::string output_name = "/Ostravel_CIFRITCHKI.txt";

// `argv` under wine in `dir`.
Command under_wine(std::vector<std::string> argv, const std::string& dir) {
  argv.insert(argv.begin(), "wine");
  Command command{argv};
  command.dir = dir;
  // A private prefix in the build folder; no Mono or Gecko installers at its creation.
  command.env = {"WINEPREFIX=" WINE_PREFIX_DIR, "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="};
  command.deadline = 500s;
  return command;
}

class OstravelWine : public testing::Test {
 protected:
  void SetUp() override {
    // wine32 needs a kernel that runs 32-bit x86 programs; some virtual machines do not.
    Command probe = under_wine({"--version"}, "");
    probe.merge_errors = true;
    const Outcome version = run(probe);
    if (version.status != 0 && version.out.find("Exec format error") != std::string::npos)
      GTEST_SKIP() << "this kernel cannot execute 32-bit programs: " << version.out;
    ASSERT_EQ(version.status, 0) << version.out;
  }
};

TEST_F(OstravelWine, WritesTheLinuxDigitsAndTheWindowsProgressLine) {
  ScratchFolder linux_dir;
  Command linux_run{{OSTRAVEL_100}};
  linux_run.dir = linux_dir.path;
  ASSERT_EQ(run(linux_run).status, 0);

  ScratchFolder windows_dir;
  const Outcome windows = run(under_wine({OSTRAVEL_WIN32_EXE}, windows_dir.path));
  ASSERT_EQ(windows.status, 0) << windows.out;
  EXPECT_EQ(read_file(windows_dir.path + output_name), read_file(linux_dir.path + output_name));

  // The console is in text mode: its new line becomes CR LF.
  const std::string announcement = "Dumping 100 digits to 'Ostravel_CIFRITCHKI.txt' ...\r\n";
  ASSERT_EQ(windows.out.substr(0, announcement.size()), announcement) << windows.out;
  const size_t first_end = windows.out.find('\r', announcement.size());
  ASSERT_NE(first_end, std::string::npos) << windows.out;
  const std::string first_line = windows.out.substr(announcement.size(), first_end - announcement.size());
  const std::regex form("\\|; Digits-So-Far = 1; Digits-Per-Second = [01] DPS; ETA: [0-9]+\\.[0-9]{2} minutes ");
  EXPECT_TRUE(std::regex_match(first_line, form)) << first_line;
  EXPECT_EQ(windows.out.substr(windows.out.size() - 3), "\r\r\n") << "the last line stays on screen";
}

// The command line as the Linux build answers it; the console turns "\n" into CR LF.
TEST_F(OstravelWine, AnswersVersionAndRefusesArguments) {
  ScratchFolder dir;
  const Outcome version = run(under_wine({OSTRAVEL_WIN32_EXE, "--version"}, dir.path));
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Ostravel (Quorvist benchmark suite) " QUORVIST_VERSION "\r\n");

  const Outcome refused = run(under_wine({OSTRAVEL_WIN32_EXE, "run"}, dir.path));
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  // wine may add lines of its own, such as the creation of its prefix.
  EXPECT_NE(refused.err.find("Ostravel: unexpected argument 'run'"), std::string::npos) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path + output_name)) << "no run, no file";
}

}  // namespace
