#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "suite/median_interval.h"
#include "suite/stopping_rule.h"

namespace {

// Samples 1..n in an order with no run of neighbours alike, so that the
// autocorrelation widens nothing: 1, n, 2, n-1, ...
std::vector<double> alternating(size_t n) {
  std::vector<double> samples;
  for (size_t low = 1, high = n; low <= high; ++low, --high) {
    samples.push_back(static_cast<double>(low));
    if (low != high) samples.push_back(static_cast<double>(high));
  }
  return samples;
}

TEST(MedianInterval, OrderStatisticsOfTheBinomial) {
  struct Case {
    size_t n;
    double low, high;  // 0, 0: no interval
  };
  // k(n) is the largest rank with 1 - 2 P(B(n, 1/2) <= k - 1) >= 0.95.
  const Case cases[] = {{1, 0, 0}, {5, 0, 0}, {6, 1, 6}, {8, 1, 8}, {9, 2, 8}, {10, 2, 9}, {20, 6, 15}, {40, 14, 27}};
  for (const Case& c : cases) {
    const std::optional<MedianInterval> interval = median_interval(alternating(c.n));
    if (c.low == 0) {
      EXPECT_FALSE(interval) << c.n;
      continue;
    }
    ASSERT_TRUE(interval) << c.n;
    EXPECT_EQ(interval->low, c.low) << c.n;
    EXPECT_EQ(interval->high, c.high) << c.n;
  }
}

TEST(MedianInterval, SamplesThatDriftAreWorthFewer) {
  // 1..20 in rising order: each sample is like the one before, so twenty of
  // them are worth fewer than six independent ones and give no interval.
  std::vector<double> drifting;
  for (int i = 1; i <= 20; ++i) drifting.push_back(i);
  EXPECT_LT(effective_sample_count(drifting), 6.0);
  EXPECT_FALSE(median_interval(drifting));
  EXPECT_DOUBLE_EQ(effective_sample_count(alternating(20)), 20.0);
  // Equal samples tell nothing about correlation and are not discounted.
  EXPECT_DOUBLE_EQ(effective_sample_count(std::vector<double>(10, 3.0)), 10.0);
}

TEST(StoppingRule, IntervalTextAndNoise) {
  struct Case {
    std::vector<double> samples;
    const char* text;
    bool noisy;
  };
  const Case cases[] = {
      {{100, 100, 100, 100, 100}, "no interval", false},
      {{100, 100, 100, 100, 100, 100}, "+-0.0%", false},
      {{99.2, 100.1, 100, 100.8, 99.9, 100}, "+-0.8%", false},  // 0.8% exactly is not shown as 0.9%
      {{99.21, 100.1, 100, 100.8, 99.9, 100}, "+-0.8%", false},
      {{95, 100, 105, 100, 100, 100}, "+-5.0%", false},         // 5% is not above 5%
      {{94.9, 100, 105, 100, 100, 100}, "+-5.1%", true},
      {{50, 100, 150, 100, 100, 100}, "+-50%", true},
  };
  for (const Case& c : cases) {
    const SampledRun run = sampled_run(c.samples, RunEnd::length_given);
    EXPECT_EQ(interval_text(run), c.text) << c.samples.front();
    EXPECT_EQ(noisy(run), c.noisy) << c.samples.front();
  }
}

using Draw = std::function<double(std::mt19937_64&)>;

// A source of samples whose median is known; `start` gives a fresh series.
struct Source {
  std::string name;
  double median;
  std::function<Draw()> start;
};

// Lognormal: skewed to the right.
Source lognormal(double sigma) {
  return {"lognormal", 100, [sigma] {
            return Draw([sigma](std::mt19937_64& random) {
              return 100 * std::exp(sigma * std::normal_distribution<double>()(random));
            });
          }};
}

// Skewed to the left as a throughput is: now and then something takes a share.
Source interrupted(double scale) {
  return {"interrupted", 100 * (1 - scale * std::log(2.0)), [scale] {
            return Draw([scale](std::mt19937_64& random) {
              return 100 * (1 - scale * std::exponential_distribution<double>()(random));
            });
          }};
}

// Each sample leans on the one before (AR(1) with coefficient phi, made
// lognormal); the first is drawn from the steady state.
Source autocorrelated(double sigma, double phi) {
  return {"autocorrelated " + std::to_string(phi).substr(0, 3), 100, [sigma, phi] {
            return Draw([sigma, phi, state = std::optional<double>()](std::mt19937_64& random) mutable {
              const double z = std::normal_distribution<double>()(random);
              state = state ? phi * *state + std::sqrt(1 - phi * phi) * z : z;
              return 100 * std::exp(sigma * *state);
            });
          }};
}

struct Outcome {
  SampledRun run;
  size_t taken = 0;  // the warm-up included
};

// The stopping rule as a program runs it: a warm-up, then samples until it ends.
Outcome run_with_rule(const Source& source, std::mt19937_64& random, const StoppingRule& rule) {
  Draw next = source.start();
  next(random);
  std::vector<double> samples;
  for (;;) {
    samples.push_back(next(random));
    if (const std::optional<RunEnd> end = run_end(samples, rule))
      return {sampled_run(samples, *end), samples.size() + 1};
  }
}

TEST(StoppingRule, CoversTheMedianAsOftenAsItClaims) {
  const StoppingRule rule{40, 0.01};
  constexpr int trials = 2000;
  const Source sources[] = {lognormal(0.015), interrupted(0.02), autocorrelated(0.015, 0.3),
                            autocorrelated(0.015, 0.4)};
  uint64_t seed = 1;
  for (const Source& source : sources) {
    int claimed = 0, covered = 0, reached = 0;
    for (int trial = 0; trial < trials; ++trial) {
      std::mt19937_64 random(seed++);
      const SampledRun run = run_with_rule(source, random, rule).run;
      reached += run.end == RunEnd::interval_reached;
      // A run whose samples are worth fewer than six claims no interval.
      if (!run.interval) continue;
      ++claimed;
      covered += run.interval->low <= source.median && source.median <= run.interval->high;
    }
    const double coverage = static_cast<double>(covered) / claimed;
    // A binomial count below 95% by more than three of its standard
    // deviations would not happen by chance.
    const double least = 0.95 - 3 * std::sqrt(0.95 * 0.05 / claimed);
    EXPECT_GE(coverage, least) << source.name << ": " << covered << " of " << claimed << ", " << reached
                               << " ended by the interval";
    // Both ends occur, so that stopping on a narrow interval is tested too.
    EXPECT_GT(reached, trials / 10) << source.name;
    EXPECT_LT(reached, trials - trials / 10) << source.name;
    std::printf("%s: %.3f of %d intervals covered, %d of %d runs ended by the interval\n", source.name.c_str(), coverage, claimed,
                reached, trials);
  }
}

TEST(StoppingRule, StopsEarlyOnSteadySamplesAndAtTheCapOnNoisyOnes) {
  const StoppingRule rule{23, 0.01};
  struct Case {
    Source source;
    RunEnd end;
    size_t most_taken;
  };
  // Steady samples stop well before the cap; a chance run of neighbours
  // alike among them may cost a few more than the fewest.
  const Case cases[] = {
      {lognormal(0.001), RunEnd::interval_reached, 1 + 18},
      {lognormal(0.10), RunEnd::cap_reached, 1 + 23},
  };
  uint64_t seed = 100;
  for (const Case& c : cases) {
    for (int trial = 0; trial < 20; ++trial) {
      std::mt19937_64 random(seed++);
      const Outcome outcome = run_with_rule(c.source, random, rule);
      EXPECT_EQ(outcome.run.end, c.end);
      EXPECT_LE(outcome.taken, c.most_taken);
      EXPECT_EQ(outcome.run.samples.size() + 1, outcome.taken) << "the warm-up is left out";
    }
  }
}

}  // namespace
