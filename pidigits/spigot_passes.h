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

// An engine by name ("reference", "portable", "avx2", "avx512"), for tests and
// benchmarks; nullptr when the name is unknown or this processor cannot run it.
PassBatchFn pass_engine(const char* name);

// Passes the program asks for at a time; passes computed past the run's end are discarded.
constexpr int pass_batch = 64;
