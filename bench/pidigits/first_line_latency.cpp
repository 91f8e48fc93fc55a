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

struct Sample {
  double dumping_ms = -1;  // start to the end of the "Dumping ..." line
  double first_ms = -1;    // start to the first "\r"
  std::string first_line;
};

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Sample time_first_line(const std::string& program) {
  std::string dir = (std::filesystem::temp_directory_path() / "first-line-XXXXXX").string();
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
    execlp("stdbuf", "stdbuf", "-o0", program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);

  Sample sample;
  std::string out;
  char chunk[4096];
  ssize_t n;
  while (sample.first_ms < 0 && (n = read(fds[0], chunk, sizeof chunk)) > 0) {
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
  kill(pid, SIGKILL);
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  std::filesystem::remove_all(dir);
  return sample;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 10;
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
    std::fprintf(stderr, "usage: first_line_latency [--runs N] PROGRAM...\n");
    return 2;
  }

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
