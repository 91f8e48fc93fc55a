// Ostravel: computes pi with the spigot engine into "Ostravel_CIFRITCHKI.txt",
// showing its progress on one rewritten console line.
#include <cstdio>
#include <ctime>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "pidigits/command_line.h"
#include "pidigits/engine.h"
#include "pidigits/number_text.h"
#include "pidigits/progress_line.h"
#include "pidigits/win32_rules.h"

namespace {

int64_t time1;
int32_t SpinPhase = 0;
char progress_line[progress_line_size];

}  // namespace

void ostravel::print_progress_line() {
#if OSTRAVEL_WIN32_RULES
  format_progress_line_minutes(progress_line, SpinPhase, DigitsSoFar, time1, std::time(nullptr),
                               run_digits);
  fputs(progress_line, stdout);
  fflush(fp_outLOG);
#else
  format_progress_line(progress_line, SpinPhase, DigitsSoFar, time1, std::time(nullptr), run_digits);
  fputs(progress_line, stdout);
#endif
}

int main(int argc, char** argv) {
  using namespace ostravel;
  if (argc > 1) return answer_command_line(argc, argv);

#if !OSTRAVEL_WIN32_RULES
  // Without the privilege the priority simply stays; the line shows what we got.
  setpriority(PRIO_PROCESS, 0, -20);
  printf("Current priority is %d.\n", getpriority(PRIO_PROCESS, 0));
#endif

  fp_outLOG = fopen("Ostravel_CIFRITCHKI.txt", "wb");
  if (fp_outLOG == nullptr) {
    printf("Gortashime: Can't open file Ostravel_CIFRITCHKI.txt.\n");
    return 7;
  }
  time1 = std::time(nullptr);

  char count_text[32];
  printf("Dumping %s digits to 'Ostravel_CIFRITCHKI.txt' ...\n",
         _ui64toaVUNOcomma(run_digits, count_text, 10));

  InFunction();
  // The progress lines end in a carriage return only; without this line feed
  // the shell's prompt would overwrite the last one and its final figure.
  fputs("\n", stdout);

  // A full disk or an I/O error must not pass for a complete file.
  if (ferror(fp_outLOG)) {
    printf("Gortashime: Can't write file Ostravel_CIFRITCHKI.txt.\n");
    return 7;
  }
  return 0;
}
