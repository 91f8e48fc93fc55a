/*
 * Drives outside programs from tests. run waits for an exit status, output_of collects standard
 * output, start feeds a background program its input and stop ends it. screenshot captures a
 * window as binary PPM through the import tool and unpacks it into 0xRRGGBB pixels. Every spawn
 * goes through posix_spawnp with this process's environment, and pipes are made close-on-exec so
 * only the ends duplicated onto 0 or 1 reach the child.
 */
#include "x_tools.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <sstream>

extern char** environ;

namespace xtools {

namespace {

std::vector<char*> c_args(std::vector<std::string>& argv) {
  std::vector<char*> out;
  // The pointers point into argv's strings, so argv must outlive the returned vector.
  for (std::string& a : argv) out.push_back(a.data());
  out.push_back(nullptr);
  return out;
}

int wait_for(pid_t pid) {
  int status;
  // waitpid is retried after a signal interrupts it; other failures give -1, as does a child ended
  // by a signal.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Spawns with the given ends of pipes as standard input and output (-1: inherit).
pid_t spawn(std::vector<std::string> argv, int in, int out, bool quiet = false) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, 0);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
  // quiet sends the child's standard error to /dev/null.
  if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  std::vector<char*> args = c_args(argv);
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

int run(const std::vector<std::string>& argv) {
  pid_t pid = spawn(argv, -1, -1);
  return pid < 0 ? -1 : wait_for(pid);
}

std::string output_of(const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return "";
  pid_t pid = spawn(argv, -1, fds[1]);
  // The parent closes its write end at once, so read returns 0 once the child's copy closes.
  close(fds[1]);
  std::string out;
  char buf[65536];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.append(buf, size_t(n));
  }
  close(fds[0]);
  // The child is reaped only after its output is drained.
  if (pid >= 0) wait_for(pid);
  return out;
}

pid_t start(const std::vector<std::string>& argv, const std::string& input) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  pid_t pid = spawn(argv, fds[0], -1, true);
  close(fds[0]);
  // The program reads all of its input before it serves it, so writing it
  // whole here cannot dead-lock.
  for (size_t done = 0; done < input.size();) {
    ssize_t n = write(fds[1], input.data() + done, input.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  // Closing the write end gives the program end of file on its input.
  close(fds[1]);
  return pid;
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  // SIGTERM asks the program to end, and wait_for then reaps it.
  kill(pid, SIGTERM);
  wait_for(pid);
}

Screenshot screenshot(unsigned long window) {
  Screenshot shot;
  const std::string ppm = output_of({"import", "-window", std::to_string(window), "-depth", "8", "ppm:-"});
  int w = 0, h = 0, max = 0, header = 0;
  // %n records the header's length; anything but 8-bit P6 gives an empty shot.
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &w, &h, &max, &header) != 3 || max != 255) return shot;
  // For "P6 2 1 255\n", header is 10 and the pixels start at byte 11.
  const size_t start = size_t(header) + 1;  // one whitespace byte ends the header
  // Output shorter than the pixels it declares gives an empty shot instead of reading past the
  // end.
  if (ppm.size() < start + size_t(w) * size_t(h) * 3) return shot;
  shot.w = w;
  shot.h = h;
  shot.rgb.resize(size_t(w) * size_t(h));
  const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + start);
  for (uint32_t& px : shot.rgb) {
    // The red, green and blue bytes become 0xRRGGBB with a zero top byte.
    px = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    p += 3;
  }
  return shot;
}

unsigned long current_gl_window() { return glXGetCurrentDrawable(); }

}  // namespace xtools
