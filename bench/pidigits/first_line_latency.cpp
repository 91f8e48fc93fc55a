// How soon Ostravel shows its first progress line. Starts each program under
// `stdbuf -o0` (its standard output unbuffered, so each line reaches the pipe
// when printed) in a scratch directory, stamps the pipe's data with a monotonic
// clock, and stops the program at its first progress line. Prints, per run, the
// milliseconds from the start to the end of the "Dumping" line and to the first
// progress line, then each program's median, best and worst, and the median
// gap from the dumping line to the first progress line as a ratio to that of
// the first program named. Runs of the programs alternate, so a busy machine
// weighs on all of them alike.
//
//   first_line_latency [--runs N] PROGRAM...
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/pidigits/program_runs.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
  double dumping_ms = -1;  // start to the end of the "Dumping ..." line
  double first_ms = -1;    // start to the first "\r"
  std::string first_line;
};

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Sample time_first_line(const std::string& program) {
  const Clock::time_point start = Clock::now();
  Started started = start_in_scratch_folder({"stdbuf", "-o0", program});

  Sample sample;
  std::string out;
  char chunk[4096];
  ssize_t n;
  while (sample.first_ms < 0 && (n = read(started.out, chunk, sizeof chunk)) > 0) {
    out.append(chunk, static_cast<size_t>(n));
    const size_t dumping = out.find("Dumping");
    if (sample.dumping_ms < 0 && dumping != std::string::npos &&
        out.find('\n', dumping) != std::string::npos) {
      sample.dumping_ms = ms_since(start);
    }
    const size_t cr = out.find('\r');
    if (cr != std::string::npos) {
      sample.first_ms = ms_since(start);
      const size_t line_start = out.rfind('\n', cr);
      sample.first_line = out.substr(line_start == std::string::npos ? 0 : line_start + 1,
                                     cr - (line_start == std::string::npos ? 0 : line_start + 1));
    }
  }
  kill(started.pid, SIGKILL);
  finish(started);
  return sample;
}

}  // namespace

int main(int argc, char** argv) {
  ProgramRuns given{10, {}, {}};
  if (!read_program_runs(argc, argv, "first_line_latency [--runs N] PROGRAM...", given)) return 2;
  const int runs = given.runs;
  const std::vector<std::string>& programs = given.programs;
  const std::vector<std::string>& names = given.names;

  std::vector<std::vector<Sample>> samples(programs.size());
  for (int r = 0; r < runs; ++r) {
    for (size_t p = 0; p < programs.size(); ++p) {
      const Sample s = time_first_line(programs[p]);
      std::printf("%-40s run %2d: dumping line %7.1f ms, first progress line %7.1f ms: %s\n",
                  names[p].c_str(), r + 1, s.dumping_ms, s.first_ms, s.first_line.c_str());
      samples[p].push_back(s);
    }
  }

  std::printf("\n%-40s %22s %22s %14s %10s\n", "program", "dumping line (ms)",
              "first line (ms)", "gap (ms)", "gap ratio");
  std::printf("%-40s %22s %22s %14s\n", "", "median [best, worst]", "median [best, worst]",
              "median");
  double first_gap = 0;
  for (size_t p = 0; p < programs.size(); ++p) {
    std::vector<double> dumping, first, gap;
    for (const Sample& s : samples[p]) {
      if (s.first_ms < 0 || s.dumping_ms < 0) continue;
      dumping.push_back(s.dumping_ms);
      first.push_back(s.first_ms);
      gap.push_back(s.first_ms - s.dumping_ms);
    }
    if (first.empty()) {
      std::printf("%-40s no run reached a progress line\n", names[p].c_str());
      continue;
    }
    const double g = median(gap);
    if (p == 0) first_gap = g;
    std::printf("%-40s %7.1f [%5.1f, %6.1f] %7.1f [%5.1f, %6.1f] %14.1f %10.2f\n",
                names[p].c_str(), median(dumping),
                *std::min_element(dumping.begin(), dumping.end()),
                *std::max_element(dumping.begin(), dumping.end()), median(first),
                *std::min_element(first.begin(), first.end()),
                *std::max_element(first.begin(), first.end()), g, first_gap > 0 ? g / first_gap : 0);
  }
  return 0;
}
