/*
 * Checks the best, median, mean and spread that summarize gives, the doubt that result_doubt puts
 * on a last line, and the wording of energy_line.
 */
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
  // Spread is (best - lowest) / best in every case: 10/100, 11/100, 50/100, 30/40. An even count's
  // median is the mean of the middle two, and an empty list gives zeros.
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
  // A run spreading 20% either side of 100 gets +-20%; a given doubt replaces the computed one,
  // and a single sample gets none.
  const SampledRun steady = sampled_run({99, 100, 100, 100, 100, 101}, RunEnd::length_given);
  const SampledRun noisy_run = sampled_run({80, 100, 100, 100, 100, 120}, RunEnd::cap_reached);
  const SampledRun one = sampled_run({100}, RunEnd::length_given);
  EXPECT_EQ(result_doubt(steady, ""), "");
  EXPECT_EQ(result_doubt(one, ""), "") << "too few samples to doubt is not noise";
  EXPECT_EQ(result_doubt(noisy_run, ""), "+-20%");
  EXPECT_EQ(result_doubt(noisy_run, "busy"), "busy");
  EXPECT_EQ(result_doubt(steady, "hot"), "hot");
}

TEST(Summary, EnergyLine) {
  RunEnergy intel{false,
                  {{"intel-rapl:0", "package-0", "", 120}, {"intel-rapl:0:0", "core", "package-0", 80},
                   {"intel-rapl:0:2", "dram", "package-0", 9}},
                  150.25,
                  10};
  RunEnergy two_packages{false, {{"intel-rapl:0", "package-0", "", 10}, {"intel-rapl:1", "package-1", "", 30}},
                         std::nullopt, 4};
  RunEnergy root_only;
  root_only.root_only = true;
  struct Case {
    std::optional<RunEnergy> energy;
    double work;
    const char* line;
  };
  // Only packages are summed: core and dram name package-0 as parent, and psys is shown apart. 120
  // J over 10 s is 12.0 W, and 150,000 / 120 gives 1,250 per joule. Two packages give 10 + 30 = 40
  // J, 10.0 W and 2.50 per joule.
  const Case cases[] = {
      {std::nullopt, 1000, "energy: not measured, this machine has no energy counters"},
      {root_only, 1000, "energy: not measured, energy counters are readable by root only"},
      {intel, 150000,
       "energy: 120.0 J in 10.00 s, 12.0 W (package-0 120.0 J: core 80.0 J, dram 9.0 J; psys 150.2 J, the "
       "platform's, not added); 1,250 factorizations per joule"},
      {two_packages, 100,
       "energy: 40.0 J in 4.00 s, 10.0 W (package-0 10.0 J; package-1 30.0 J); 2.50 factorizations per joule"},
  };
  for (const Case& c : cases) EXPECT_EQ(energy_line(c.energy, c.work, "factorizations"), c.line);
}

}  // namespace
