#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companions/common/summary.h"

namespace {

TEST(Summary, BestMedianMeanAndSpread) {
  struct Case {
    std::vector<double> figures;
    double best, median, mean, spread;
  };
  const Case cases[] = {
      {{}, 0, 0, 0, 0},
      {{100}, 100, 100, 100, 0},
      {{90, 100}, 100, 95, 95, 0.1},
      {{89, 100}, 100, 94.5, 94.5, 0.11},
      {{50, 100, 80}, 100, 80, 230.0 / 3, 0.5},
      {{10, 40, 20, 30}, 40, 25, 25, 0.75},
  };
  for (const Case& c : cases) {
    const Summary s = summarize(c.figures);
    EXPECT_DOUBLE_EQ(s.best, c.best);
    EXPECT_DOUBLE_EQ(s.median, c.median);
    EXPECT_DOUBLE_EQ(s.mean, c.mean);
    EXPECT_DOUBLE_EQ(s.spread, c.spread);
  }
}

TEST(Summary, TheDoubtALastLineHasRoomFor) {
  const SampledRun steady = sampled_run({99, 100, 100, 100, 100, 101}, RunEnd::length_given);
  const SampledRun noisy_run = sampled_run({80, 100, 100, 100, 100, 120}, RunEnd::cap_reached);
  const SampledRun one = sampled_run({100}, RunEnd::length_given);
  EXPECT_EQ(result_doubt(steady, ""), "");
  EXPECT_EQ(result_doubt(one, ""), "") << "too few samples to doubt is not noise";
  EXPECT_EQ(result_doubt(noisy_run, ""), "+-20%");
  EXPECT_EQ(result_doubt(noisy_run, "busy"), "busy");
  EXPECT_EQ(result_doubt(steady, "hot"), "hot");
}

}  // namespace
