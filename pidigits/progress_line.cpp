/*
 * Builds the console's progress line from the digit count and the clock: a spinner glyph, digits
 * so far, the average rate since the start and the time left. The seconds form uses an integer
 * rate, and the minutes form a fractional one. Both share the spinner and the elapsed-time clamp,
 * and end in a carriage return so that the next line overwrites this one.
 */
#include "pidigits/progress_line.h"

#include <cstdio>

#include "pidigits/number_text.h"

namespace {

const char* const SpinGlyphs[4] = {"|", "/", "-", "\\"};

const char* next_spin_glyph(int32_t& SpinPhase) {
  // The phase is masked before use, so a phase left out of range by any caller still picks glyph 0
  // to 3; the post-increment leaves 1 to 4, which the next call masks again.
  SpinPhase &= 3;
  return SpinGlyphs[SpinPhase++];
}

// Seconds since the start, counted as 0 when the wall clock has been set back
// before it: a zero or negative divisor would end the run.
int64_t seconds_since(int64_t time1, int64_t now) { return now < time1 ? 0 : now - time1; }

}  // namespace

void format_progress_line(char* line, int32_t& SpinPhase, int64_t DigitsSoFar, int64_t time1,
                          int64_t now, int64_t run_digits) {
  char llTOaDigits2[32], llTOaDigits3[32], llTOaDigits4[32];
  // Adding 1 keeps the divisor positive in the run's first second: 5,000 digits after 0 seconds
  // gives 5,000 DPS.
  const int64_t Spd = DigitsSoFar / (seconds_since(time1, now) + 1);
  const char* glyph = next_spin_glyph(SpinPhase);
  // Spd + 1 keeps the divisor above zero here too: 10,000 digits left at 999 DPS gives 10,000 /
  // 1,000 = 10 seconds.
  const int64_t seconds_left = (run_digits + 1 - DigitsSoFar) / (Spd + 1);
  // Only the field's last seven characters are shown: six digits and their comma.
  const char* eta = ostravel::_ui64toaVUNOzerocomma(static_cast<uint64_t>(seconds_left), llTOaDigits4, 10) + 19;
  std::snprintf(line, progress_line_size,
                "%s; Digits-So-Far = %s; Digits-Per-Second = %s DPS; ETA: %s seconds\r", glyph,
                ostravel::_ui64toaVUNOcomma(static_cast<uint64_t>(DigitsSoFar), llTOaDigits2, 10),
                ostravel::_ui64toaVUNOcomma(static_cast<uint64_t>(Spd), llTOaDigits3, 10), eta);
}

void format_progress_line_minutes(char* line, int32_t& SpinPhase, int64_t DigitsSoFar,
                                  int64_t time1, int64_t now, int64_t run_digits) {
  char llTOaDigits2[32], llTOaDigits3[32];
  const double Spd = static_cast<double>(DigitsSoFar) / static_cast<double>(seconds_since(time1, now) + 1);
  const char* glyph = next_spin_glyph(SpinPhase);
  const double minutes_left = static_cast<double>(run_digits + 1 - DigitsSoFar) / (Spd + 1) / 60;
  std::snprintf(line, progress_line_size,
                "%s; Digits-So-Far = %s; Digits-Per-Second = %s DPS; ETA: %.2f minutes \r", glyph,
                ostravel::_ui64toaVUNOcomma(static_cast<uint64_t>(DigitsSoFar), llTOaDigits2, 10),
                ostravel::_ui64toaVUNOcomma(static_cast<uint64_t>(Spd), llTOaDigits3, 10), minutes_left);
}
