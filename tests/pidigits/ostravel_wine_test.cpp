// The 32-bit Windows build of a 100-digit Ostravel, run under wine.
#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "run_program.h"

namespace {

const std::string output_name = "/Ostravel_CIFRITCHKI.txt";

RunOptions wine_options(const std::string& dir) {
  RunOptions options;
  options.dir = dir;
  // A private prefix in the build folder; no Mono or Gecko installers at its creation.
  options.env = {"WINEPREFIX=" WINE_PREFIX_DIR, "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="};
  options.deadline_seconds = 500;
  return options;
}

class OstravelWine : public testing::Test {
 protected:
  void SetUp() override {
    // wine32 needs a kernel that runs 32-bit x86 programs; some virtual machines do not.
    RunOptions probe = wine_options("");
    probe.merge_stderr = true;
    const RunResult version = run_program({"wine", "--version"}, probe);
    if (version.status != 0 && version.out.find("Exec format error") != std::string::npos)
      GTEST_SKIP() << "this kernel cannot execute 32-bit programs: " << version.out;
    ASSERT_EQ(version.status, 0) << version.out;
  }
};

TEST_F(OstravelWine, WritesTheLinuxDigitsAndTheWindowsProgressLine) {
  TempDir linux_dir;
  RunOptions linux_run;
  linux_run.dir = linux_dir.path;
  ASSERT_EQ(run_program({OSTRAVEL_100}, linux_run).status, 0);

  TempDir windows_dir;
  const RunResult run = run_program({"wine", OSTRAVEL_WIN32_EXE}, wine_options(windows_dir.path));
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(read_file(windows_dir.path + output_name), read_file(linux_dir.path + output_name));

  // The console is in text mode: its new line becomes CR LF.
  const std::string announcement = "Dumping 100 digits to 'Ostravel_CIFRITCHKI.txt' ...\r\n";
  ASSERT_EQ(run.out.substr(0, announcement.size()), announcement) << run.out;
  const size_t first_end = run.out.find('\r', announcement.size());
  ASSERT_NE(first_end, std::string::npos) << run.out;
  const std::string first_line = run.out.substr(announcement.size(), first_end - announcement.size());
  const std::regex form("\\|; Digits-So-Far = 1; Digits-Per-Second = [01] DPS; ETA: [0-9]+\\.[0-9]{2} minutes ");
  EXPECT_TRUE(std::regex_match(first_line, form)) << first_line;
  EXPECT_EQ(run.out.substr(run.out.size() - 3), "\r\r\n") << "the last line stays on screen";
}

// The command line as the Linux build answers it; the console turns "\n" into CR LF.
TEST_F(OstravelWine, AnswersVersionAndRefusesArguments) {
  TempDir dir;
  const RunResult version = run_program({"wine", OSTRAVEL_WIN32_EXE, "--version"}, wine_options(dir.path));
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Ostravel (Quorvist benchmark suite) " QUORVIST_VERSION "\r\n");

  const RunResult refused = run_program({"wine", OSTRAVEL_WIN32_EXE, "run"}, wine_options(dir.path));
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  // wine may add lines of its own, such as the creation of its prefix.
  EXPECT_NE(refused.err.find("Ostravel: unexpected argument 'run'"), std::string::npos) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path + output_name)) << "no run, no file";
}

}  // namespace
