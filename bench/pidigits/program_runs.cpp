/*
 * Parses the whole-program benchmarks' command line, forks a program with its standard output on a
 * pipe inside a fresh mkdtemp folder, and reaps it. Callers read the pipe between
 * start_in_scratch_folder and finish; finish closes the read end, waits for the child and deletes
 * the folder.
 */
#include "bench/pidigits/program_runs.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

bool read_program_runs(int argc, char** argv, const char* usage, ProgramRuns& out) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      // A count below 1, or text that atoi reads as 0, becomes 1.
      out.runs = std::max(1, std::atoi(argv[++i]));
    } else {
      out.programs.push_back(std::filesystem::absolute(argv[i]).string());
      out.names.push_back(argv[i]);
    }
  }
  if (out.programs.empty()) std::fprintf(stderr, "usage: %s\n", usage);
  return !out.programs.empty();
}

Started start_in_scratch_folder(const std::vector<std::string>& argv) {
  std::string folder = (std::filesystem::temp_directory_path() / "program-run-XXXXXX").string();
  // mkdtemp rewrites the trailing XXXXXX in place, so the string's own buffer ends up holding the
  // folder's name.
  if (mkdtemp(folder.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  int fds[2];
  if (pipe(fds) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    // 126 when chdir fails and 127 when exec fails reach the caller through finish's wait status.
    if (chdir(folder.c_str()) != 0) _exit(126);
    execvp(args[0], args.data());
    _exit(127);
  }
  // Closing the parent's write end lets read return end of file once the child exits.
  close(fds[1]);
  return {pid, fds[0], folder};
}

int finish(Started& started) {
  close(started.out);
  int status = -1;
  waitpid(started.pid, &status, 0);
  std::filesystem::remove_all(started.folder);
  return status;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}
