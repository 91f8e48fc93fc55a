/*
 * Turns the benchmark's arguments into a RunRequest, or answers them directly. read_command_line
 * matches the first argument against four options and prints the usage, version or engine name
 * when one of those stands alone. It reads a thread count, and refuses anything else with a reason
 * and the usage on standard error. A return of -1 lets the run go ahead; any other value is the
 * exit status. OSTRAVEL_WIN32_RULES picks the usage text at compile time.
 */
#include "pidigits/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pidigits/number_text.h"
#include "pidigits/processor_count.h"
#include "pidigits/run_size.h"
#include "pidigits/spigot_passes.h"
#include "pidigits/win32_rules.h"
#include "suite/version.h"

namespace {

// ostravel::_ui64toaVUNOcomma writes the run's digit count into digits in base 10 for the first
// %s, and most_threads fills the %d. Both compile-time endings close the format string, so the two
// arguments follow either way.
void print_usage(FILE* to) {
  char digits[32];
  std::fprintf(to,
#if OSTRAVEL_WIN32_RULES
               "Usage: Ostravel [--threads N | --threads all | --engine | --help | --version]\n"
#else
               "Usage: ostravel [--threads N | --threads all | --engine | --help | --version]\n"
               "(ostravel is the installed command; in a build folder the program is\n"
               "bin/Ostravel, which records nothing.)\n"
#endif
               "\n"
               "A console CPU benchmark: computes %s digits of pi with the\n"
               "Rabinowitz-Wagon spigot, shows the digits so far, digits per second and the\n"
               "time left on one rewritten line, and writes \"3.\" and the decimals to\n"
               "Ostravel_CIFRITCHKI.txt in the current directory, replacing any file of\n"
               "that name.\n"
#if !OSTRAVEL_WIN32_RULES
               "It first asks for the highest priority (granted to root) and prints what it got.\n"
               "ostravel adds each run to ~/.local/state/quorvist/results.jsonl (under\n"
               "$XDG_STATE_HOME when it is set); quorvist-results shows them.\n"
#endif
               "\n"
#if OSTRAVEL_WIN32_RULES
               "Ctrl-C or Ctrl-Break stops the run; the file keeps every digit shown and a\n"
               "line says how many.\n"
#else
               "Ctrl-C (SIGINT) or SIGTERM stops the run; the file keeps every digit shown\n"
               "and a line says how many.\n"
#endif
               "\n"
               "Without options the run uses one thread: its figure measures one processor\n"
               "and compares with every earlier single-thread run.\n"
               "  --threads N    split the spigot's cells into N blocks (1 to %d), one per\n"
               "                 thread, passing each batch of passes from block to block;\n"
               "                 the same digits, and a figure that measures N processors\n"
               "                 working together, with the cost of their hand-offs\n"
               "  --threads all  one thread per processor this process may run on (its\n"
               "                 affinity mask)\n"
               "  --engine       name the engine a run takes on this processor (avx512,\n"
               "                 avx2, sse2 or portable) and run nothing\n"
               "\n"
               "Exit status: 0 when every digit is written; 7 when the file cannot be created\n"
               "or written (a failed write stops the run at once); 2 for a wrong argument,\n"
               "or any but a lone --help or --version"
#if OSTRAVEL_WIN32_RULES
               ".\n",
#else
               "; 130 or 143 when stopped by SIGINT or SIGTERM.\n",
#endif
               ostravel::_ui64toaVUNOcomma(run_digits, digits, 10), most_threads);
}

// Returns 2 so that callers can return the refusal as the exit status.
int refuse(const char* reason, const char* argument) {
  std::fprintf(stderr, "Ostravel: %s '%s'.\n\n", reason, argument);
  print_usage(stderr);
  return 2;
}

// A thread count in 1 .. most_threads, written in decimal digits only; 0 otherwise.
int thread_count(const char* text) {
  // A leading digit is required, so the empty string is refused, and so is text that strtol would
  // still read, such as " 5", "+5" or "-1".
  if (*text < '0' || *text > '9') return 0;
  errno = 0;
  char* end = nullptr;
  const long count = std::strtol(text, &end, 10);
  // Trailing characters ("12x"), overflow and counts outside 1 .. most_threads ("0", "1025") all
  // give 0.
  if (*end != '\0' || errno != 0 || count < 1 || count > most_threads) return 0;
  return static_cast<int>(count);
}

}  // namespace

int read_command_line(int argc, char** argv, RunRequest& request) {
  // With no arguments the run goes ahead and request is left untouched.
  if (argc == 1) return -1;
  const bool help = std::strcmp(argv[1], "--help") == 0;
  const bool version = std::strcmp(argv[1], "--version") == 0;
  const bool threads = std::strcmp(argv[1], "--threads") == 0;
  const bool engine = std::strcmp(argv[1], "--engine") == 0;
  // These options count only when they stand alone; "--help x" falls through to the refusal below.
  if (argc == 2 && help) {
    print_usage(stdout);
    return 0;
  }
  if (argc == 2 && version) {
    std::printf("Ostravel (%s) %s\n", suite_name, suite_version);
    return 0;
  }
  if (argc == 2 && engine) {
    std::printf("%s\n", best_engine_name());
    return 0;
  }
  if (threads) {
    if (argc == 2) return refuse("a thread count (1 to 1024, or all) must follow", argv[1]);
    if (std::strcmp(argv[2], "all") == 0) {
      request.threads = processors_available();
    } else {
      request.threads = thread_count(argv[2]);
      if (request.threads == 0) {
        return refuse("--threads takes a whole number from 1 to 1024 or 'all', not", argv[2]);
      }
    }
    // Exactly "--threads N" runs; any further argument is refused.
    if (argc == 3) return -1;
  }
  // The first argument that cannot stand: an option must come alone.
  const char* unexpected = threads ? argv[3] : help || version || engine ? argv[2] : argv[1];
  return refuse("unexpected argument", unexpected);
}
