#include "pidigits/command_line.h"

#include <cstdio>
#include <cstring>

#include "pidigits/number_text.h"
#include "pidigits/run_size.h"
#include "suite/version.h"
#include "pidigits/win32_rules.h"

namespace {

void print_usage(FILE* to) {
  char digits[32];
  std::fprintf(to,
               "Usage: Ostravel [--help | --version]\n"
               "\n"
               "A console CPU benchmark: computes %s digits of pi with the\n"
               "Rabinowitz-Wagon spigot, shows the digits so far, digits per second and the\n"
               "time left on one rewritten line, and writes \"3.\" and the decimals to\n"
               "Ostravel_CIFRITCHKI.txt in the current directory, replacing any file of\n"
               "that name.\n"
#if !OSTRAVEL_WIN32_RULES
               "It first asks for the highest priority (granted to root) and prints what it got.\n"
#endif
               "\n"
               "Exit status: 0 when every digit is written; 7 when the file cannot be created\n"
               "or written; 2 for any argument but a lone --help or --version.\n",
               ostravel::_ui64toaVUNOcomma(run_digits, digits, 10));
}

}  // namespace

int answer_command_line(int argc, char** argv) {
  const bool help = std::strcmp(argv[1], "--help") == 0;
  const bool version = std::strcmp(argv[1], "--version") == 0;
  if (argc == 2 && help) {
    print_usage(stdout);
    return 0;
  }
  if (argc == 2 && version) {
    std::printf("Ostravel (%s) %s\n", suite_name, suite_version);
    return 0;
  }
  // The first argument that cannot stand: an option must come alone.
  const char* unexpected = help || version ? argv[2] : argv[1];
  std::fprintf(stderr, "Ostravel: unexpected argument '%s': the benchmark takes no arguments.\n\n",
               unexpected);
  print_usage(stderr);
  return 2;
}
