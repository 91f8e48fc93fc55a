/*
 * Tests compact_trace, which folds any number of samples into points each holding a min, median
 * and max, and checks that ConditionsSampler yields such a trace for a fixture machine. The cases
 * expect at most 120 points. For example, 121 samples go in stretches of 2 and give 61 points.
 * 1000 samples go in stretches of 9: 111 full ones plus one of a single sample, giving 112 points.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "results/conditions/conditions_sampler.h"
#include "results/conditions/run_trace.h"

namespace {

std::vector<TraceSample> steady(size_t count, double mhz) {
  std::vector<TraceSample> samples;
  // Samples are 0.1 s apart at a fixed frequency and 60 degrees, with no power figure.
  for (size_t i = 0; i < count; ++i) samples.push_back({0.1 * static_cast<double>(i), mhz, 60.0, 0.0, std::nullopt});
  return samples;
}

TEST(RunTrace, CompactsAnyLengthAndKeepsDips) {
  struct Case {
    const char* name;
    size_t samples;
    size_t points;
  };
  const Case cases[] = {{"nothing", 0, 0}, {"one", 1, 1}, {"a short run keeps each look", 120, 120},
                        {"one more than the points", 121, 61}, {"ten minutes", 6000, 120},
                        {"a count that leaves a shorter last stretch", 1000, 112}};
  for (const Case& c : cases) EXPECT_EQ(compact_trace(steady(c.samples, 3000)).size(), c.points) << c.name;

  std::vector<TraceSample> samples = steady(6000, 3000);
  samples[4321].frequency_mhz = 1800;  // one look of a dip
  samples[4322].hottest_c = 97;
  for (TraceSample& sample : samples) sample.watts = 40;
  const std::vector<TracePoint> trace = compact_trace(samples);
  // With 6000 samples in stretches of 50, sample 4321 falls in point 86, which covers samples 4300
  // to 4349. Its seconds is the mean of that stretch's first and last times.
  const TracePoint& dip = trace[4321 / 50];
  ASSERT_TRUE(dip.frequency_mhz);
  EXPECT_EQ(dip.frequency_mhz->min, 1800);
  EXPECT_EQ(dip.frequency_mhz->median, 3000);
  EXPECT_EQ(dip.frequency_mhz->max, 3000);
  EXPECT_EQ(dip.hottest_c->max, 97);
  EXPECT_DOUBLE_EQ(dip.seconds, (0.1 * 4300 + 0.1 * 4349) / 2);
  EXPECT_EQ(trace[0].watts->median, 40);
  EXPECT_FALSE(compact_trace(steady(10, 3000))[0].watts) << "no power where it is not known";
}

TEST(RunTrace, TheSamplerTracesAFixtureMachine) {
  ConditionsSampler sampler(std::string(FIXTURES) + "/machines/intel-desktop", {0, 1});
  const RunConditions conditions = sampler.finish();
  ASSERT_FALSE(conditions.trace.empty());
  ASSERT_TRUE(conditions.trace.front().frequency_mhz);
  ASSERT_TRUE(conditions.trace.front().hottest_c);
  EXPECT_FALSE(conditions.trace.front().others_load) << "a rate needs time between two looks";
}

}  // namespace
