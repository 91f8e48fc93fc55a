/*
 * Tests the POSIX helpers against the real file system and environment, and against given text.
 * They cover which paths count as regular files, that shell commands run to the end under the C
 * locale, and how arguments form a command line. They also cover which folder a program was
 * started from, how available memory is read from meminfo text, and how directories are spelled.
 * Each case that touches files gets a fresh scratch folder from the fixture, so no case sees
 * another's files.
 */
#include "frontend/platform/posix_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace platform {
namespace {

// Each case in a scratch folder of its own.
struct InScratchFolder : ::testing::Test {
  // scratch is declared before dir, so it is built first and dir can copy its path.
  support::ScratchFolder scratch;
  const std::string dir = scratch.path;
  std::string read(const std::string& name) { return support::read_file(scratch.file(name)); }
};

TEST_F(InScratchFolder, RegularFilesOnlyExist) {
  std::ofstream(dir + "/file") << "x";
  // link leads to a real file and counts as regular, while dangling leads to gone, which is never
  // made.
  ASSERT_EQ(symlink((dir + "/file").c_str(), (dir + "/link").c_str()), 0);
  ASSERT_EQ(symlink((dir + "/gone").c_str(), (dir + "/dangling").c_str()), 0);
  mkdir((dir + "/folder").c_str(), 0700);
  const struct {
    std::string path;
    bool exists;
  } cases[] = {{dir + "/file", true},      {dir + "/link", true},     {dir + "/dangling", false},
               {dir + "/folder", false},   {dir + "/missing", false}, {"/dev/null", false},
               {"", false},                {dir + "/file" + std::string(1, '\0') + ".png", false}};
  // Only the file and the link to it exist; folders, devices, missing targets, the empty path and
  // a path cut by a NUL byte do not.
  for (const auto& c : cases) EXPECT_EQ(is_regular_file(c.path), c.exists) << c.path;
}

TEST_F(InScratchFolder, ShellRunsToTheEndWithEnglishMessages) {
  std::string reason;
  // The pause is the command's own work, not a wait for readiness: a run_sh
  // that returned before the shell ended would find no file yet.
  ASSERT_TRUE(run_sh("cd '" + dir + "' && sleep 0.2 && printf %s \"$LC_ALL\" > locale; exit 3", reason));
  // The shell saw LC_ALL as C, and its exit 3 still left run_sh returning true.
  EXPECT_EQ(read("locale"), "C");
  // A different LC_ALL in this process must not reach the shell; it is unset again afterwards for
  // later tests.
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  ASSERT_TRUE(run_sh("printf %s \"$LC_ALL\" > '" + dir + "/replaced'", reason));
  unsetenv("LC_ALL");
  EXPECT_EQ(read("replaced"), "C");
}

TEST(CommandLine, ArgumentsAreJoinedBySingleSpaces) {
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {{{"prog"}, ""},
               {{"prog", "a.png"}, "a.png"},
               {{"prog", "My", "Pictures/cat.png"}, "My Pictures/cat.png"},
               {{"prog", "", "x"}, " x"}};
  for (const auto& c : cases) {
    std::vector<char*> argv;
    // The copy gives each argument writable storage, as join_arguments takes char pointers.
    std::vector<std::string> copy = c.args;
    for (std::string& a : copy) argv.push_back(a.data());
    // argv[0] is left out, and an empty argument still adds its separator, giving " x".
    EXPECT_EQ(join_arguments(int(argv.size()), argv.data()), c.line);
  }
}

TEST_F(InScratchFolder, ProgramFolderIsTheFolderOfTheStartPathNotOfTheLinkTarget) {
  mkdir((dir + "/suite").c_str(), 0700);
  mkdir((dir + "/run").c_str(), 0700);
  std::ofstream(dir + "/suite/Quorvist") << "x";
  ASSERT_EQ(symlink((dir + "/suite/Quorvist").c_str(), (dir + "/run/Quorvist").c_str()), 0);
  ASSERT_EQ(symlink((dir + "/run").c_str(), (dir + "/run-link").c_str()), 0);
  // The scratch folder itself may lie behind a link, so expected folders use its resolved form.
  char* real = realpath(dir.c_str(), nullptr);
  const std::string canonical = real;
  std::free(real);
  const struct {
    std::string started_as, working, folder;
  } cases[] = {
      {dir + "/run/Quorvist", "/", canonical + "/run"},
      {"run/Quorvist", dir, canonical + "/run"},
      {"./Quorvist", dir + "/suite", canonical + "/suite"},
      {"../run/Quorvist", dir + "/suite", canonical + "/run"},
      // A linked folder is followed: only the program file's own link is kept.
      {dir + "/run-link/Quorvist", "/", canonical + "/run"},
      {"/Quorvist", dir, "/"},
      {dir + "/missing/Quorvist", "/", ""},
      {"", dir, ""},
  };
  // Relative start paths are taken from working. The link run/Quorvist is not followed, so it
  // gives run, not suite, while a linked folder in the path is resolved. A missing folder or an
  // empty start path gives "".
  for (const auto& c : cases)
    EXPECT_EQ(folder_started_from(c.started_as, c.working), c.folder) << c.started_as << " from " << c.working;
}

TEST(MemAvailable, ReadFromMeminfo) {
  struct Case {
    const char* name;
    std::string meminfo;
    std::optional<uint64_t> bytes;
  };
  const Case cases[] = {
      {"as the kernel writes it",
       "MemTotal:       24683892 kB\nMemFree:        22813760 kB\nMemAvailable:   23683072 kB\nBuffers: 1 kB\n",
       uint64_t(23683072) * 1024},
      {"last line without a line feed", "MemFree: 5 kB\nMemAvailable: 7 kB", uint64_t(7) * 1024},
      {"zero", "MemAvailable: 0 kB\n", uint64_t(0)},
      {"no such line (kernels before 3.14)", "MemTotal: 100 kB\nMemFree: 50 kB\n", std::nullopt},
      {"not at the start of a line", "XMemAvailable: 7 kB\n", std::nullopt},
      {"another unit", "MemAvailable: 7 MB\n", std::nullopt},
      {"no number", "MemAvailable:  kB\n", std::nullopt},
      {"negative", "MemAvailable: -7 kB\n", std::nullopt},
      {"more than 64 bits of bytes", "MemAvailable: 18014398509481984 kB\n", std::nullopt},
      {"trailing text", "MemAvailable: 7 kB extra\n", std::nullopt},
      {"empty", "", std::nullopt},
  };
  // Only a line starting MemAvailable: with a non-negative count in kB and nothing after is
  // accepted, times 1024: 7 kB gives 7168. 18014398509481984 is 2 to the 54th, so its bytes would
  // be 2 to the 64th, one more than 64 bits hold.
  for (const Case& c : cases) EXPECT_EQ(mem_available(c.meminfo), c.bytes) << c.name;
}

TEST(Directories, HaveNoTrailingSlash) {
  const std::string exe = executable_directory();
  ASSERT_FALSE(exe.empty());
  EXPECT_NE(exe.back(), '/');
  const std::string saved = working_directory();
  ASSERT_EQ(chdir("/"), 0);
  // The root keeps its single slash; any other directory has none at the end.
  EXPECT_EQ(working_directory(), "/");
  ASSERT_EQ(chdir(exe.c_str()), 0);
  EXPECT_EQ(working_directory(), exe);
  // The saved directory is restored so later tests start where they did.
  ASSERT_EQ(chdir(saved.c_str()), 0);
}

}  // namespace
}  // namespace platform
