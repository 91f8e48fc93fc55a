#pragma once
#include <cstdint>

// Bytes a progress line can take, its zero byte included.
constexpr int progress_line_size = 160;

// The console's progress line, made from the run's counters and a clock reading
// (seconds). `SpinPhase` picks the spinner frame ("|", "/", "-", "\") and is
// advanced by one; the time left counts towards `run_digits` + 1 digits.

// The x86-64 Linux line: integer digits per second, the time left in seconds as
// the last seven characters of a zero-padded grouped field ("001,234").
void format_progress_line(char* line, int32_t& SpinPhase, int64_t DigitsSoFar, int64_t time1,
                          int64_t now, int64_t run_digits);

// The 32-bit Windows line: fractional digits per second, the time left in
// minutes with two decimals.
void format_progress_line_minutes(char* line, int32_t& SpinPhase, int64_t DigitsSoFar,
                                  int64_t time1, int64_t now, int64_t run_digits);
