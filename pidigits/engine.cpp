#include "pidigits/engine.h"

#include "pidigits/number_text.h"
#include "pidigits/spigot_passes.h"

namespace ostravel {

uint32_t a[cell_count];
int32_t j = run_digits;
int32_t nines = 0;
int32_t predigit = 0;
int64_t x = 0;
int64_t k = 0;
digit_count DigitsSoFar = 0;
FILE* fp_outLOG = nullptr;
char llTOaDigits[32];

int64_t pass_x[pass_batch];

namespace {

// The Linux build reports after every digit written; the Windows build once per pass.
void report_digit() {
#if !OSTRAVEL_WIN32_RULES
  print_progress_line();
#endif
}

void report_pass() {
#if OSTRAVEL_WIN32_RULES
  print_progress_line();
#endif
}

// Writes the held digit, raised by x's carry, and the held nines, which the
// carry turns into zeros. A group of nines is written in full even when j
// runs out inside it.
void release_held_digits() {
  --j;
  fputs(_ui64toaVUNOcomma(static_cast<uint64_t>(predigit + x / 10), llTOaDigits, 10), fp_outLOG);
  ++DigitsSoFar;
  if (DigitsSoFar == 1) fputs(".", fp_outLOG);
  report_digit();
  for (; nines > 0; --nines) {
    if (j > 0) --j;
    fputs(x < 10 ? "9" : "0", fp_outLOG);
    ++DigitsSoFar;
    report_digit();
  }
  predigit = static_cast<int32_t>(k);
}

}  // namespace

bool consume_passes(int count) {
  for (int p = 0; p < count; ++p) {
    x = pass_x[p];
    k = x % 10;
    if (k == 9) {
      ++nines;
    } else {
      release_held_digits();
    }
    report_pass();
    if (j == 0) return true;
  }
  return false;
}

void InFunction() {
  // The run's first pass alone, on the plain loop: it needs none of the fast
  // engines' tables, whose set-up (page faults on tens of megabytes, then a
  // division per cell) and whose first batch of passes would otherwise hold
  // back the first digit by a tenth of a second or more.
  reference_passes(a, cell_count, true, 1, pass_x);
  bool done = consume_passes(1);
  const PassBatchFn passes = best_passes();
  while (!done) {
    passes(a, cell_count, false, pass_batch, pass_x);
    done = consume_passes(pass_batch);
  }
  fflush(fp_outLOG);
}

}  // namespace ostravel
