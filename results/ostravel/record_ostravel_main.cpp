// record-ostravel PROGRAM [ARGUMENT...]: runs Ostravel (PROGRAM) and passes
// its console output on unchanged as it arrives; when it ends, records the
// run from its last progress line and its digits file, and ends as it did.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "results/conditions/conditions_sampler.h"
#include "results/ostravel/ostravel_engine.h"
#include "results/ostravel/ostravel_output.h"
#include "results/record/record_append.h"
#include "suite/help_texts.h"
#include "suite/processors.h"
#include "suite/program_info.h"

namespace {

constexpr const char* program_name = "record-ostravel";
constexpr const char* digits_file = "Ostravel_CIFRITCHKI.txt";

// Everything, unless the reader has gone: then as little as Ostravel would
// have managed itself.
bool write_all(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t written = write(fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

// The shell's way of telling a signal in a status.
int exit_status_of(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

pid_t child = 0;

// A SIGTERM meant for the run (from kill, timeout or a session's end) goes on
// to Ostravel, which keeps its digits and ends by it; the run is then recorded
// and this program ends the same way.
extern "C" void pass_on_termination(int) { kill(child, SIGTERM); }

void record(const OstravelOutput& output, double seconds, int exit_status, const RunConditions& conditions,
            const std::optional<std::string>& engine) {
  const DigitsFile file = check_digits_file(digits_file, output.announced_digits);
  Record record;
  record.program = "Ostravel";
  PiDigitsSettings settings;
  // A stopped run says what its file kept; that is the run's count.
  settings.digits = static_cast<uint64_t>(output.stopped ? output.digits_kept : output.digits);
  settings.announced_digits = static_cast<uint64_t>(output.announced_digits);
  settings.seconds = seconds;
  settings.complete = exit_status == 0 && file.complete && output.digits >= output.announced_digits;
  settings.exit_status = exit_status;
  // Only runs that asked for threads carry a count: a record without one
  // means one thread, as every earlier run did.
  if (output.threads > 0) settings.threads = static_cast<int>(output.threads);
  settings.engine = engine;
  record.settings = settings;
  record.figure = static_cast<double>(output.digits_per_second);
  record.unit = "DPS";
  record.conditions = recorded_conditions(conditions, "");
  record_measurement(record);
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : program_name;
  switch (info_request(argc, argv)) {
    case InfoRequest::help:
      std::fputs(record_ostravel_usage(program, digits_file).c_str(), stdout);
      return 0;
    case InfoRequest::version:
      std::printf("%s\n", version_line(program_name).c_str());
      return 0;
    case InfoRequest::none:
      break;
  }
  if (argc < 2) {
    std::fprintf(stderr, "%s: the program to run is missing\n", program);
    std::fputs(record_ostravel_usage(program, digits_file).c_str(), stderr);
    return 2;
  }

  // Asked before the run, so that nothing runs beside it; the answer comes
  // from the program's own choice, which its printed text does not name.
  const std::optional<std::string> engine = ostravel_engine(argv[1]);

  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
    std::fprintf(stderr, "%s: cannot make a pipe: %s\n", program, std::strerror(errno));
    return 1;
  }
  // Ctrl-C and Ctrl-\ are for Ostravel, as the terminal sends them to both;
  // the run it ends is still recorded. A closed output is told by EPIPE.
  struct sigaction ignore {}, old_interrupt {}, old_quit {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &old_interrupt);
  sigaction(SIGQUIT, &ignore, &old_quit);
  signal(SIGPIPE, SIG_IGN);

  const auto start = std::chrono::steady_clock::now();
  child = fork();
  if (child < 0) {
    std::fprintf(stderr, "%s: cannot start %s: %s\n", program, argv[1], std::strerror(errno));
    return 1;
  }
  if (child == 0) {
    sigaction(SIGINT, &old_interrupt, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    signal(SIGPIPE, SIG_DFL);
    dup2(pipe_ends[1], STDOUT_FILENO);
    execvp(argv[1], argv + 1);
    std::fprintf(stderr, "%s: cannot run %s: %s\n", program, argv[1], std::strerror(errno));
    _exit(127);
  }
  close(pipe_ends[1]);
  // Started after the fork, so Ostravel starts from a process of one thread.
  ConditionsSampler sampler("/", usable_processors());
  struct sigaction pass_on {};
  pass_on.sa_handler = pass_on_termination;
  sigemptyset(&pass_on.sa_mask);
  sigaction(SIGTERM, &pass_on, nullptr);

  OstravelOutputReader reader;
  bool passing_on = true;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    reader.feed(buffer, static_cast<size_t>(got));
    if (passing_on && !write_all(STDOUT_FILENO, buffer, static_cast<size_t>(got))) {
      // Nobody reads any more: Ostravel learns it on its next write, as it would have.
      passing_on = false;
      break;
    }
  }
  close(pipe_ends[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const RunConditions conditions = sampler.finish();

  const OstravelOutput output = reader.finish();
  if (output.started && output.progressed) record(output, seconds, exit_status_of(status), conditions, engine);

  if (WIFSIGNALED(status)) {
    // End the same way, so a shell or a script sees what happened to the run.
    std::fflush(nullptr);
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  return exit_status_of(status);
}
