#pragma once
#include <cstdint>
#include <cstdio>

#include "pidigits/run_size.h"
#include "pidigits/spigot_passes.h"
#include "pidigits/win32_rules.h"

namespace ostravel {

#if OSTRAVEL_WIN32_RULES
using digit_count = int32_t;
#else
using digit_count = int64_t;
#endif

// The spigot engine's program-wide state.
extern uint32_t a[cell_count];      // pi in mixed radix; all zero before the first pass
extern int32_t j;                   // digits still to write
extern int32_t nines;               // held nines
extern int32_t predigit;            // held digit, 0 to 8
extern int64_t x;                   // leftmost value of the latest pass
extern int64_t k;                   // x mod 10
extern digit_count DigitsSoFar;     // digits written, the "3" included
extern FILE* fp_outLOG;             // the output file, opened before InFunction
extern char llTOaDigits[32];        // text of the digit being written

// Writes "3." and the following digits of pi to fp_outLOG until j reaches 0,
// printing a progress line as it goes, then flushes the file.
void InFunction();

// The same digits, lines and file with the passes swept by `threads` threads
// (1 to cell_count) while this thread writes the digits. Throws
// std::system_error when a thread cannot start.
void InFunctionOnThreads(int threads);

// The x values of the latest batch of passes, consumed in pass order.
extern int64_t pass_x[pass_batch];

// Releases what the first `count` x values of pass_x give; true when the run
// is done. Passes past the one that ends the run are discarded.
bool consume_passes(int count);

// Prints one progress line from DigitsSoFar; supplied by the console driver.
void print_progress_line();

}  // namespace ostravel
