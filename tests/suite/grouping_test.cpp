/*
 * Checks number formatting: grouped rounds to the given decimals and puts commas only in the whole
 * part; nice_step picks an axis step giving at most `most` steps over the span; step_decimals
 * gives the decimals that step needs.
 */
#include "suite/grouping.h"

#include <gtest/gtest.h>

namespace {

TEST(Grouping, DecimalsGroupTheWholePartOnly) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // Rounding comes before grouping, so 999.5 becomes 1,000, and a value that rounds to zero loses
  // its minus sign.
  const Case cases[] = {
      {21530.46, 1, "21,530.5"}, {999.5, 0, "1,000"}, {1234567, 0, "1,234,567"}, {-1234.5, 1, "-1,234.5"},
      {0.25, 2, "0.25"},         {-0.04, 1, "0.0"},   {-1e-12, 0, "0"},          {100, 0, "100"},
  };
  for (const Case& c : cases) EXPECT_EQ(grouped(c.value, c.decimals), c.text) << c.value;
}

TEST(Grouping, AxisStepsAreNiceAndNeverTooMany) {
  struct Case {
    double span;
    int most;
    double step;
    int decimals;
  };
  const Case cases[] = {
      {100, 5, 20, 0},     {80000, 5, 20000, 0}, {1.2, 5, 0.25, 2}, {300, 5, 100, 0},
      {0.07, 4, 0.02, 2},  {1000, 4, 250, 0},    {7, 7, 1, 0},      {0, 5, 1, 0},
  };
  for (const Case& c : cases) {
    const double step = nice_step(c.span, c.most);
    EXPECT_DOUBLE_EQ(step, c.step) << c.span << " in " << c.most;
    // A zero span still gets step 1, but has no ratio to check.
    if (c.span > 0) {
      EXPECT_LE(c.span / step, c.most + 1e-9) << c.span;
    }
    EXPECT_EQ(step_decimals(step), c.decimals) << step;
  }
}

}  // namespace
