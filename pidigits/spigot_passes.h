#pragma once
#include <cstdint>

// The evolution of the spigot's cell array, kept apart from the digit release:
// the release only consumes the leftmost value x of each pass, so any engine
// that produces the same x values (and leaves the same cells) is a drop-in
// replacement for the reference.
//
// A pass runs over cells a[cells-1] down to a[0]; cell a[i-1] has the divisor
// 2i-1 and passes its carry to the left with weight i-1. When `first` is set,
// the first of the `count` passes treats every cell as 2 (the run's first pass);
// the others read the cells as they stand. out[p] receives x of pass p.
using PassBatchFn = void (*)(uint32_t* a, uint32_t cells, bool first, int count, int64_t* out);

// The plain one-pass-at-a-time loop: the definition every faster engine must match.
void reference_passes(uint32_t* a, uint32_t cells, bool first, int count, int64_t* out);

// The engine the program runs: the fastest one this processor supports.
PassBatchFn best_passes();

// Its name, "avx512", "avx2", "sse2" or "portable" ("reference" in a program
// built on the plain loop alone); the block engines follow the same choice.
const char* best_engine_name();

// An engine by name ("reference", "portable", "sse2", "avx2", "avx512"), for
// tests and benchmarks; nullptr when the name is unknown or this processor
// cannot run it.
PassBatchFn pass_engine(const char* name);

// A batch of `count` passes over the block of cells a[lo] .. a[hi-1] alone, so
// that blocks of one array can be swept by different threads: carry_in[p] is
// the carry pass p brings from cell hi (nullptr: none, as at the array's right
// end), carry_out[p] the carry it leaves cell lo with; for lo = 0 that is the
// pass's x. Never the run's first pass. hi is at most fast_cell_capacity, and
// the engine's tables must have been filled up to hi (prepare_block_passes)
// before threads call it.
using PassBlockFn = void (*)(uint32_t* a, uint32_t lo, uint32_t hi, int count,
                             const int64_t* carry_in, int64_t* carry_out);

// The block form of an engine by name ("portable", "sse2", "avx2", "avx512"); nullptr
// when the name is unknown or this processor cannot run it. best_block_passes
// is the fastest one this processor supports.
PassBlockFn block_pass_engine(const char* name);
PassBlockFn best_block_passes();

// Fills the tables the block engines read for arrays of up to `cells` cells,
// so that threads sweeping blocks afterwards only read them.
void prepare_block_passes(uint32_t cells);

// Passes the program asks for at a time after the run's first pass, which runs
// alone; passes computed past the run's end are discarded.
constexpr int pass_batch = 64;

// Cells a run of `digits` digits needs: each digit costs 10/3 cells, plus one.
constexpr uint32_t cells_for_digits(int64_t digits) {
  return static_cast<uint32_t>(10 * digits / 3 + 1);
}

// The largest array every engine computes exactly. Cell i (divisor d = 2i-1)
// divides v = 10*a + q*i with its cell a <= d-1 and the carry q <= 20: a carry
// of at most 20 coming in gives v <= 10*(2i-2) + 20*i = 40i - 20 = 20d, so at
// most 20 goes out (the first pass reads every cell as 2, which the same sum
// covers from i = 2 on). The 32-bit Windows build does this arithmetic in
// signed 32 bits, and the integer reciprocal division is exact for v < 2^31
// (see spigot_fast_tables.cpp; the double one holds far beyond). So
// 40i - 20 < 2^31 for the last cell: at most 53,687,091 cells, which is
// 16,106,127 digits.
constexpr int64_t largest_cell_count = ((int64_t{1} << 31) + 19) / 40;
constexpr int64_t largest_run_digits = (3 * largest_cell_count - 1) / 10;
