/*
 * Runs `program --engine` in a child whose output comes through a pipe. It reads that output for
 * at most two seconds, then kills and reaps the child. The answer counts only when it is exactly
 * one of the known engine names followed by a newline.
 */
#include "results/ostravel/ostravel_engine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

std::optional<std::string> ostravel_engine(const std::string& program) {
  int ends[2];
  // O_CLOEXEC keeps both ends from leaking into the executed program. The dup2 onto standard
  // output makes a descriptor without the flag.
  if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) {
    close(ends[0]);
    close(ends[1]);
    return std::nullopt;
  }
  if (child == 0) {
    dup2(ends[1], STDOUT_FILENO);
    // Standard input and error go to /dev/null, so the child neither waits on the terminal nor
    // prints to it.
    const int nothing = open("/dev/null", O_RDWR);
    if (nothing >= 0) {
      dup2(nothing, STDIN_FILENO);
      dup2(nothing, STDERR_FILENO);
    }
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--engine"), nullptr};
    execvp(argv[0], argv);
    // _exit after a failed exec leaves the parent's copied buffers and exit handlers alone in the
    // child. 127 is the shell's code for a command that could not be run.
    _exit(127);
  }
  // The parent closes its write end so that read sees end of file once the child closes standard
  // output.
  close(ends[1]);
  std::string answer;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  char buffer[64];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd readable{ends[0], POLLIN, 0};
    // The remaining time is recomputed on each turn, and a poll timeout or a spent deadline ends
    // the reading.
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) == 0) break;
    const ssize_t got = read(ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // End of file or an error stops reading. So does more than 64 bytes gathered, since no known
    // answer is that long.
    if (got <= 0 || answer.size() > 64) break;
    answer.append(buffer, static_cast<size_t>(got));
  }
  close(ends[0]);
  // The child is killed whether or not it has exited, and waitpid then reaps it, retrying when
  // interrupted.
  kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  for (const char* engine : {"avx512", "avx2", "sse2", "portable", "reference"})
    if (answer == std::string(engine) + "\n") return std::string(engine);
  return std::nullopt;
}
