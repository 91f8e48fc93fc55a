// How fast whole Ostravel runs go, program against program. Starts each in a
// scratch directory, reads its output to the end, and divides the digits of
// its last progress line by the wall time from start to exit. Prints each run,
// then each program's median, best and worst digits per second and its median
// as a ratio to the first program named. Runs of the programs alternate, so a
// busy machine weighs on all of them alike.
//
//   whole_run_speed [--runs N] PROGRAM...
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double seconds = 0;
  long long digits = -1;  // from the last progress line; -1 when there was none
  int status = -1;
};

// The digits of the last "Digits-So-Far = 1,234" in the output.
long long last_digits(const std::string& out) {
  const std::string key = "Digits-So-Far = ";
  const size_t at = out.rfind(key);
  if (at == std::string::npos) return -1;
  long long digits = 0;
  for (size_t i = at + key.size(); i < out.size(); ++i) {
    if (out[i] >= '0' && out[i] <= '9') {
      digits = digits * 10 + (out[i] - '0');
    } else if (out[i] != ',') {
      break;
    }
  }
  return digits;
}

Run run_program(const std::string& program) {
  std::string dir = (std::filesystem::temp_directory_path() / "whole-run-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  int fds[2];
  if (pipe(fds) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char chunk[4096];
  ssize_t n;
  while ((n = read(fds[0], chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<size_t>(n));
  close(fds[0]);
  Run run;
  waitpid(pid, &run.status, 0);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.digits = last_digits(out);
  std::filesystem::remove_all(dir);
  return run;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  std::vector<std::string> programs;
  std::vector<std::string> names;  // as given, for the table
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      // The programs start in scratch directories.
      programs.push_back(std::filesystem::absolute(argv[i]).string());
      names.push_back(argv[i]);
    }
  }
  if (programs.empty()) {
    std::fprintf(stderr, "usage: whole_run_speed [--runs N] PROGRAM...\n");
    return 2;
  }

  std::vector<std::vector<double>> speeds(programs.size());
  for (int r = 0; r < runs; ++r) {
    for (size_t p = 0; p < programs.size(); ++p) {
      const Run run = run_program(programs[p]);
      if (run.digits < 0 || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
        std::printf("%-48s run %2d: failed (status %d, no digits or an error)\n",
                    names[p].c_str(), r + 1, run.status);
        continue;
      }
      const double dps = static_cast<double>(run.digits) / run.seconds;
      std::printf("%-48s run %2d: %lld digits in %.2f s, %.0f digits/s\n", names[p].c_str(),
                  r + 1, run.digits, run.seconds, dps);
      speeds[p].push_back(dps);
    }
  }

  std::printf("\n%-48s %12s %12s %12s %8s\n", "program", "median d/s", "best", "worst", "ratio");
  double first = 0;
  for (size_t p = 0; p < programs.size(); ++p) {
    if (speeds[p].empty()) {
      std::printf("%-48s no run finished\n", names[p].c_str());
      continue;
    }
    const double m = median(speeds[p]);
    if (p == 0) first = m;
    std::printf("%-48s %12.0f %12.0f %12.0f %8.2f\n", names[p].c_str(), m,
                *std::max_element(speeds[p].begin(), speeds[p].end()),
                *std::min_element(speeds[p].begin(), speeds[p].end()), first > 0 ? m / first : 0);
  }
  return 0;
}
