// Ostravel: computes pi with the spigot engine into "Ostravel_CIFRITCHKI.txt",
// showing its progress on one rewritten console line.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "pidigits/command_line.h"
#include "pidigits/engine.h"
#include "pidigits/number_text.h"
#include "pidigits/progress_line.h"
#include "pidigits/stop_request.h"
#include "pidigits/win32_rules.h"

namespace {

const char output_name[] = "Ostravel_CIFRITCHKI.txt";

int64_t time1;
int32_t SpinPhase = 0;
char progress_line[progress_line_size];

// A run whose file no longer takes its digits would go on for minutes for
// nothing: the first failed write ends it, with the system's reason.
[[noreturn]] void end_on_write_failure(int error) {
  printf("Gortashime: Can't write file %s: %s.\n", output_name, std::strerror(error));
  exit(7);
}

// Everything shown is in the file once it is flushed; the count line says so,
// and the run ends as the request would have ended it.
[[noreturn]] void end_stopped_run() {
  if (fflush(ostravel::fp_outLOG) != 0) {
    printf("Gortashime: Can't write file %s: %s.\n", output_name, std::strerror(errno));
  } else {
    char count_text[32];
    printf("Stopped by %s: %s holds %s digits.\n", stop_request_name(), output_name,
           ostravel::_ui64toaVUNOcomma(static_cast<uint64_t>(ostravel::DigitsSoFar), count_text, 10));
  }
  fflush(stdout);
  end_as_requested();
}

}  // namespace

void ostravel::print_progress_line() {
  // The engine has just written the digits this line counts; the stream's
  // error flag holds the result of every write since the last line.
  if (ferror(fp_outLOG)) {
    const int error = errno;
    fputs("\n", stdout);
    end_on_write_failure(error);
  }
#if OSTRAVEL_WIN32_RULES
  format_progress_line_minutes(progress_line, SpinPhase, DigitsSoFar, time1, std::time(nullptr),
                               run_digits);
  fputs(progress_line, stdout);
  if (fflush(fp_outLOG) != 0) {
    const int error = errno;
    fputs("\n", stdout);
    end_on_write_failure(error);
  }
#else
  format_progress_line(progress_line, SpinPhase, DigitsSoFar, time1, std::time(nullptr), run_digits);
  fputs(progress_line, stdout);
#endif
  if (stop_requested()) {
    fputs("\n", stdout);
    end_stopped_run();
  }
}

int main(int argc, char** argv) {
  using namespace ostravel;
  RunRequest request;
  const int answered = read_command_line(argc, argv, request);
  if (answered >= 0) return answered;
  // Every block holds a cell at least; only the smallest test builds have fewer
  // cells than a machine has processors.
  const int threads = request.threads < static_cast<int64_t>(cell_count)
                          ? request.threads
                          : static_cast<int>(cell_count);

#if !OSTRAVEL_WIN32_RULES
  // Without the privilege the priority simply stays; the line shows what we got.
  setpriority(PRIO_PROCESS, 0, -20);
  printf("Current priority is %d.\n", getpriority(PRIO_PROCESS, 0));
#endif

  fp_outLOG = fopen(output_name, "wb");
  if (fp_outLOG == nullptr) {
    printf("Gortashime: Can't open file %s.\n", output_name);
    return 7;
  }
  time1 = std::time(nullptr);

  char count_text[32];
  catch_stop_requests();
  if (threads == 0) {
    printf("Dumping %s digits to '%s' ...\n", _ui64toaVUNOcomma(run_digits, count_text, 10),
           output_name);
    InFunction();
  } else {
    printf("Dumping %s digits to '%s' with %d thread%s ...\n",
           _ui64toaVUNOcomma(run_digits, count_text, 10), output_name, threads,
           threads == 1 ? "" : "s");
    try {
      InFunctionOnThreads(threads);
    } catch (const std::system_error& e) {
      printf("\nOstravel: can't start %d threads: %s.\n", threads, e.what());
      return 1;
    }
  }
  // The progress lines end in a carriage return only; without this line feed
  // the shell's prompt would overwrite the last one and its final figure.
  fputs("\n", stdout);

  // A full disk or an I/O error must not pass for a complete file.
  if (ferror(fp_outLOG)) end_on_write_failure(errno);
  // A request that came after the last line still ends the run as asked.
  if (stop_requested()) end_stopped_run();
  return 0;
}
