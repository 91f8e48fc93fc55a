#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "suite/whole_file.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using support::read_file;
using support::ScratchFolder;
using support::write_file;

std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

mode_t mode_of(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode;
}

// A regular file, new or there before, reached directly or through a link,
// ends up holding the bytes, with the mode it had, and nothing is left beside it.
TEST(WholeFile, ReplacesARegularFileWhole) {
  struct Case {
    const char* name;
    std::function<void(const ScratchFolder&)> before;  // makes what "out" is
    const char* written;                                // the file that must hold the bytes
    mode_t mode;                                        // its mode after; 0 for the umask's
    std::set<std::string> names;                        // the folder's names after
  };
  const Case cases[] = {
      {"a new file", [](const ScratchFolder&) {}, "out", 0, {"out"}},
      {"an existing file keeps its mode",
       [](const ScratchFolder& s) {
         write_file(s.file("out"), "old and longer than the new bytes");
         chmod(s.file("out").c_str(), 0640);
       },
       "out", 0640, {"out"}},
      {"a link: the file it names is replaced and the link stays",
       [](const ScratchFolder& s) {
         write_file(s.file("target"), "old");
         chmod(s.file("target").c_str(), 0604);
         fs::create_symlink("target", s.file("out"));
       },
       "target", 0604, {"out", "target"}},
      {"a link to a link in another folder",
       [](const ScratchFolder& s) {
         s.folder("sub");
         write_file(s.file("sub/target"), "old");
         fs::create_symlink("target", s.file("sub/link"));
         fs::create_symlink("sub/link", s.file("out"));
       },
       "sub/target", 0, {"out", "sub"}},
      {"a dangling link makes the file it names",
       [](const ScratchFolder& s) { fs::create_symlink("named", s.file("out")); }, "named", 0, {"out", "named"}},
  };
  const mode_t mask = umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    c.before(scratch);
    EXPECT_EQ(write_whole_file(scratch.file("out"), "new bytes"), "");
    EXPECT_EQ(read_file(scratch.file(c.written)), "new bytes");
    EXPECT_EQ(mode_of(scratch.file(c.written)) & 07777, c.mode == 0 ? 0644u : c.mode);
    EXPECT_EQ(names_in(scratch.path), c.names);
    if (std::string(c.written) != "out") {
      EXPECT_TRUE(fs::is_symlink(scratch.file("out")));
    }
  }
  umask(mask);
}

// A device that fails every write (like /dev/full) is written in place and
// stays; the message names the cause.
TEST(WholeFile, AFailingDeviceStays) {
  if (geteuid() != 0) GTEST_SKIP() << "making a device node (mknod) needs root";
  ScratchFolder scratch;
  const std::string device = scratch.file("full");
  ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0) << std::strerror(errno);
  EXPECT_EQ(write_whole_file(device, "bytes"), "cannot write " + device + ": No space left on device");
  EXPECT_TRUE(S_ISCHR(mode_of(device)));
  EXPECT_EQ(names_in(scratch.path), std::set<std::string>{"full"});
}

TEST(WholeFile, APipeIsWrittenInPlace) {
  ScratchFolder scratch;
  const std::string pipe = scratch.file("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] { got = read_file(pipe); });
  EXPECT_EQ(write_whole_file(pipe, "through the pipe"), "");
  reader.join();
  EXPECT_EQ(got, "through the pipe");
  EXPECT_TRUE(S_ISFIFO(mode_of(pipe)));
}

TEST(WholeFile, AFolderIsRefusedAndLeft) {
  ScratchFolder scratch;
  const std::string folder = scratch.folder("folder");
  write_file(folder + "/inside", "kept");
  EXPECT_EQ(write_whole_file(folder, "bytes"), "cannot write " + folder + ": Is a directory");
  EXPECT_EQ(read_file(folder + "/inside"), "kept");
}

// What a child process returns: 0 when `check` held, 1 when not.
int in_child(const std::function<bool()>& check) {
  const pid_t child = fork();
  if (child == 0) _exit(check() ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A write cut short by the file size limit leaves the file as it was and
// nothing beside it.
TEST(WholeFile, AFailedWriteLeavesTheFileThatWasThere) {
  ScratchFolder scratch;
  const std::string file = scratch.file("out");
  write_file(file, "what was there");
  const std::string big(1 << 20, 'x');
  EXPECT_EQ(in_child([&] {
              signal(SIGXFSZ, SIG_IGN);
              const rlimit limit{4096, 4096};
              setrlimit(RLIMIT_FSIZE, &limit);
              return write_whole_file(file, big) == "cannot write " + file + ": File too large";
            }),
            0);
  EXPECT_EQ(read_file(file), "what was there");
  EXPECT_EQ(names_in(scratch.path), std::set<std::string>{"out"});
}

// A user who may write the file but not its folder gets the file written in
// place. Root may write any folder, so the check runs as nobody.
TEST(WholeFile, AFolderThatTakesNoNewFileIsWrittenInPlace) {
  ScratchFolder scratch;
  const std::string folder = scratch.folder("locked");
  const std::string file = folder + "/out";
  write_file(file, "old");
  chmod(file.c_str(), 0666);
  chmod(folder.c_str(), 0555);
  chmod(scratch.path.c_str(), 0755);
  EXPECT_EQ(in_child([&] {
              if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
              return write_whole_file(file, "new") == "";
            }),
            0);
  EXPECT_EQ(read_file(file), "new");
  EXPECT_EQ(names_in(folder), std::set<std::string>{"out"});
  chmod(folder.c_str(), 0755);
}

}  // namespace
