#pragma once
#include <cstdint>

// The run's size is fixed when the program is built (-DOSTRAVEL_DIGITS=N):
// the digits to write, the leading "3" included.
#ifndef OSTRAVEL_DIGITS
#error "OSTRAVEL_DIGITS must be set by the build"
#endif

constexpr int32_t run_digits = OSTRAVEL_DIGITS;

// Enough cells for run_digits decimal digits: each digit costs 10/3 cells.
constexpr uint32_t cell_count = static_cast<uint32_t>(10 * static_cast<int64_t>(run_digits) / 3 + 1);

static_assert(run_digits >= 1, "a run writes at least the leading 3");
// The 32-bit pass arithmetic stays below 2^31 while v (about 40 times the
// cell's position) does.
static_assert(40 * static_cast<int64_t>(cell_count) < (int64_t{1} << 31),
              "too many cells for the 32-bit pass arithmetic");
