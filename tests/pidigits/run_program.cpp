/*
 * Runs a program as a child process and collects what it writes, alongside a self-removing
 * temporary folder and a whole-file reader. run_program forks and wires the child's standard
 * output and error to two pipes. The parent then polls both pipes until each reaches end of file,
 * killing the child at the deadline or as soon as the enough predicate accepts the output so far.
 * Only after both pipes close does it reap the child and read its status.
 */
#include "run_program.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir() {
  // mkdtemp fills in the trailing XXXXXX in place, so pattern becomes the path of the folder it
  // created.
  std::string pattern = (std::filesystem::temp_directory_path() / "ostravel-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Errors land in ignored instead of throwing, so destruction cannot throw.
  std::filesystem::remove_all(path, ignored);
}

RunResult run_program(const std::vector<std::string>& argv, const RunOptions& options) {
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(out_pipe[1], STDOUT_FILENO);
    // With merge_stderr both descriptors share the output pipe, and err stays empty.
    dup2(options.merge_stderr ? out_pipe[1] : err_pipe[1], STDERR_FILENO);
    // Every pipe end is closed in the child; a write end left open there would keep the parent
    // from ever reading end of file.
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
    for (const std::string& setting : options.env) putenv(const_cast<char*>(setting.c_str()));
    // A failed chdir ends the child with 126, apart from the 127 of a failed exec.
    if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::fprintf(stderr, "cannot run %s\n", args[0]);
    _exit(127);
  }
  // The parent drops its write ends so end of file arrives once the child's copies close.
  close(out_pipe[1]);
  close(err_pipe[1]);

  RunResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.deadline_seconds);
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* into[2] = {&result.out, &result.err};
  bool killed = false;
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // A passed deadline or a poll that times out kills the child; the loop then keeps draining
    // until both pipes close.
    if (!killed && (left.count() <= 0 || poll(fds, 2, static_cast<int>(left.count())) == 0)) {
      kill(pid, SIGKILL);
      killed = true;
      continue;
    }
    if (killed) poll(fds, 2, -1);  // the pipes close with the program
    for (int f = 0; f < 2; ++f) {
      if (fds[f].fd < 0 || fds[f].revents == 0) continue;
      char chunk[4096];
      const ssize_t n = read(fds[f].fd, chunk, sizeof chunk);
      // End of file or a read error retires that pipe.
      if (n <= 0) {
        close(fds[f].fd);
        fds[f].fd = -1;  // poll skips it from now on
        continue;
      }
      into[f]->append(chunk, static_cast<size_t>(n));
    }
    // enough sees only standard output, and is checked at most until the first kill.
    if (options.enough && !killed && options.enough(result.out)) {
      kill(pid, SIGKILL);
      killed = true;
    }
  }
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  // A killed child has no exit status, so status keeps its default of -1.
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  return result;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
