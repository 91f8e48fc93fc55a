// The 32-bit Windows build of a 100-digit Ostravel, run under wine.
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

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

// The threads' hand-offs use the posix thread model's std::thread and
// condition variables on Windows too.
TEST_F(OstravelWine, EveryThreadCountWritesTheLinuxDigits) {
  ScratchFolder linux_dir;
  Command linux_run{{OSTRAVEL_100}};
  linux_run.dir = linux_dir.path;
  ASSERT_EQ(run(linux_run).status, 0);
  for (const char* threads : {"1", "3", "8", "all"}) {
    SCOPED_TRACE(threads);
    ScratchFolder dir;
    const Outcome windows = run(under_wine({OSTRAVEL_WIN32_EXE, "--threads", threads}, dir.path));
    ASSERT_EQ(windows.status, 0) << windows.out;
    EXPECT_EQ(read_file(dir.path + output_name), read_file(linux_dir.path + output_name));
  }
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

// The vector engines as the Windows program runs them, each one this processor
// has, against the reference and the digits of Debian's pi.
TEST_F(OstravelWine, EnginesGiveTheDigitsOfPi) {
  ScratchFolder dir;
  Command pi{{"pi", "1400"}};
  const Outcome digits = run(pi);
  ASSERT_EQ(digits.status, 0);
  write_file(dir.path + "/pi.txt", digits.out);

  const Outcome check = run(under_wine({ENGINE_CHECK_WIN32_EXE, "pi.txt"}, dir.path));
  std::printf("%s", check.out.c_str());
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  const std::string line = "Engines checked in the 32-bit build: portable, sse2";
  EXPECT_NE(check.out.find(line), std::string::npos) << check.out;
}

// Runs on a bare Windows: the threads library is linked in, not a DLL beside
// the program. Checked on every machine, since wine may not run here.
TEST(OstravelWindowsImports, OnlyKernel32AndMsvcrt) {
  const Outcome dump = run({{"i686-w64-mingw32-objdump", "-p", OSTRAVEL_WIN32_EXE}});
  ASSERT_EQ(dump.status, 0) << dump.err;
  static const std::regex dll_line("\\s*DLL Name: (\\S+)");
  std::vector<std::string> dlls;
  for (std::sregex_iterator m(dump.out.begin(), dump.out.end(), dll_line), end; m != end; ++m) {
    dlls.push_back((*m)[1]);
  }
  EXPECT_EQ(dlls, (std::vector<std::string>{"KERNEL32.dll", "msvcrt.dll"})) << dump.out;
}

}  // namespace
