#pragma once
#include <cstdint>

#include "pidigits/spigot_passes.h"

// The run's size is fixed when the program is built (-DOSTRAVEL_DIGITS=N):
// the digits to write, the leading "3" included.
#ifndef OSTRAVEL_DIGITS
#error "OSTRAVEL_DIGITS must be set by the build"
#endif

constexpr int32_t run_digits = OSTRAVEL_DIGITS;

static_assert(run_digits >= 1, "a run writes at least the leading 3");
static_assert(run_digits <= largest_run_digits, "too many digits for exact pass arithmetic");

constexpr uint32_t cell_count = cells_for_digits(run_digits);
