/*
 * Checks the two progress-line formatters against fixed lines and the spinner's turn. Each case
 * formats one line from a digit count, elapsed seconds and run size with SpinPhase 0, and the
 * whole line after the "|" frame must match. The spinner test calls each formatter repeatedly to
 * see which frame each call draws and what SpinPhase holds after it.
 */
#include <cctype>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "pidigits/progress_line.h"

namespace {

constexpr int64_t start = 1'700'000'000;  // time1, seconds since the epoch
constexpr int64_t million = 1'000'000;

using Formatter = void (*)(char*, int32_t&, int64_t, int64_t, int64_t, int64_t);

struct ProgressCase {
  const char* what;
  Formatter format;
  int64_t digits_so_far;
  int64_t seconds;  // now - time1
  int64_t run_digits;
  const char* line;  // after the "|" frame of SpinPhase 0
};

// The expected lines fit a rate of digits div (seconds + 1) and a time left of (run − digits + 1)
// div (rate + 1). For example, 12,345 digits over 9 seconds give 12,345 div 10 = 1,234 DPS and
// 987,656 div 1,235 = 799 seconds. The minutes form keeps the fractional rate 1,234.5, so 987,656
// / 1,235.5 / 60 = 13.32.
const ProgressCase cases[] = {
    {"first line", format_progress_line, 1, 0, million,
     "; Digits-So-Far = 1; Digits-Per-Second = 1 DPS; ETA: 500,000 seconds\r"},
    {"integer divisions", format_progress_line, 12'345, 9, million,
     "; Digits-So-Far = 12,345; Digits-Per-Second = 1,234 DPS; ETA: 000,799 seconds\r"},
    {"a million seconds or more shows the last six digits", format_progress_line, 1, 1, million,
     "; Digits-So-Far = 1; Digits-Per-Second = 0 DPS; ETA: 000,000 seconds\r"},
    {"large counts are grouped", format_progress_line, 999'999, 0, million,
     "; Digits-So-Far = 999,999; Digits-Per-Second = 999,999 DPS; ETA: 000,000 seconds\r"},
    {"the time left follows the run size", format_progress_line, 1, 0, 100,
     "; Digits-So-Far = 1; Digits-Per-Second = 1 DPS; ETA: 000,050 seconds\r"},
    {"a clock set back counts as no time", format_progress_line, 10, -5, million,
     "; Digits-So-Far = 10; Digits-Per-Second = 10 DPS; ETA: 090,908 seconds\r"},
    {"minutes first line", format_progress_line_minutes, 1, 0, million,
     "; Digits-So-Far = 1; Digits-Per-Second = 1 DPS; ETA: 8333.33 minutes \r"},
    {"minutes use the fractional rate", format_progress_line_minutes, 12'345, 9, million,
     "; Digits-So-Far = 12,345; Digits-Per-Second = 1,234 DPS; ETA: 13.32 minutes \r"},
    {"minutes with a clock set back", format_progress_line_minutes, 10, -5, million,
     "; Digits-So-Far = 10; Digits-Per-Second = 10 DPS; ETA: 1515.14 minutes \r"},
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.what; }

class ProgressLine : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressLine, ReadsAsExpected) {
  const ProgressCase& c = GetParam();
  char line[progress_line_size];
  int32_t SpinPhase = 0;
  c.format(line, SpinPhase, c.digits_so_far, start, start + c.seconds, c.run_digits);
  EXPECT_EQ(std::string(line), std::string("|") + c.line);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressLine, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<ProgressCase>& info) {
                           std::string name;
                           // The case text becomes the test name, so every character that is not a
                           // letter or digit becomes an underscore.
                           for (const char* p = info.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(ProgressLineSpinner, TurnsOneFramePerLineAndWrapsAround) {
  for (Formatter format : {format_progress_line, format_progress_line_minutes}) {
    char line[progress_line_size];
    std::string frames;
    int32_t SpinPhase = 0;
    for (int n = 0; n < 6; ++n) {
      format(line, SpinPhase, 1, start, start, million);
      frames += line[0];
    }
    EXPECT_EQ(frames, "|/-\\|/");
    // Six lines from phase 0 leave phase 2, which is six taken modulo four.
    EXPECT_EQ(SpinPhase, 2);

    SpinPhase = 7;  // only its low two bits pick the frame
    format(line, SpinPhase, 1, start, start, million);
    EXPECT_EQ(line[0], '\\');
    // The frame comes from 7's low bits, 3, and the phase stored after it is 4, not 0.
    EXPECT_EQ(SpinPhase, 4);
  }
}

}  // namespace
