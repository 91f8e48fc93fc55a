// How fast whole Ostravel runs go, program against program. Starts each in a
// scratch directory, reads its output to the end, and divides the digits of
// its last progress line by the wall time from start to exit. Prints each run,
// then each program's median, best and worst digits per second and its median
// as a ratio to the first program named. Runs of the programs alternate, so a
// busy machine weighs on all of them alike.
//
//   whole_run_speed [--runs N] PROGRAM...
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/pidigits/program_runs.h"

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
  const Clock::time_point start = Clock::now();
  Started started = start_in_scratch_folder({program});
  std::string out;
  char chunk[4096];
  ssize_t n;
  while ((n = read(started.out, chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<size_t>(n));
  Run run;
  run.status = finish(started);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.digits = last_digits(out);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  ProgramRuns given{3, {}, {}};
  if (!read_program_runs(argc, argv, "whole_run_speed [--runs N] PROGRAM...", given)) return 2;
  const int runs = given.runs;
  const std::vector<std::string>& programs = given.programs;
  const std::vector<std::string>& names = given.names;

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
