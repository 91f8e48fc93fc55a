#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companions/common/summary.h"

namespace {

TEST(Summary, BestMedianMeanAndSpread) {
  struct Case {
    std::vector<double> figures;
    double best, median, mean, spread;
    bool noisy;
  };
  const Case cases[] = {
      {{}, 0, 0, 0, 0, false},
      {{100}, 100, 100, 100, 0, false},
      {{90, 100}, 100, 95, 95, 0.1, false},  // 10% is not above 10%
      {{89, 100}, 100, 94.5, 94.5, 0.11, true},
      {{50, 100, 80}, 100, 80, 230.0 / 3, 0.5, true},
      {{10, 40, 20, 30}, 40, 25, 25, 0.75, true},
  };
  for (const Case& c : cases) {
    const Summary s = summarize(c.figures);
    EXPECT_DOUBLE_EQ(s.best, c.best);
    EXPECT_DOUBLE_EQ(s.median, c.median);
    EXPECT_DOUBLE_EQ(s.mean, c.mean);
    EXPECT_DOUBLE_EQ(s.spread, c.spread);
    EXPECT_EQ(noisy(s), c.noisy) << c.spread;
  }
}

TEST(Summary, SpreadNoteStaysAboveTenAndWithinTwoDigits) {
  struct Case {
    double spread;
    const char* note;
  };
  const Case cases[] = {{0.1001, "spread 11%"}, {0.1049, "spread 11%"}, {0.21, "spread 21%"}, {0.254, "spread 25%"},
                        {0.255, "spread 26%"},  {0.985, "spread 99%"},  {1.0, "spread 99%"}};
  for (const Case& c : cases) EXPECT_EQ(spread_note(c.spread), c.note) << c.spread;
}

}  // namespace
