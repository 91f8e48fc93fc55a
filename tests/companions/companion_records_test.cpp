/*
 * Checks how records are built from companion runs. A bandwidth record takes its figure from the
 * samples in the way its arguments ask and keeps the median's interval and how the run ended. A
 * per-core record averages the processors that gave a figure and lists every processor with its
 * state.
 */
#include <gtest/gtest.h>

#include "companions/bandwidth/bandwidth_record.h"
#include "companions/factorize/factorization_record.h"

namespace {

// The figure a bandwidth record keeps is the one its command line asked for.
TEST(CompanionRecords, BandwidthFigureIsTheBestOrTheMean) {
  struct Case {
    Figure figure;
    const char* name;
    double expected;
  };
  // Of the samples below, the best is the largest, 100, and the mean is 510 / 6 = 85.
  const Case cases[] = {{Figure::best, "best", 100}, {Figure::mean, "mean", 85}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BandwidthArgs args;
    args.repetitions = 6;
    args.figure = c.figure;
    // Of six samples the interval is their range, 75 to 100, so its low end is the smallest
    // sample.
    const SampledRun copies = sampled_run({100, 80, 75, 90, 85, 80}, RunEnd::length_given);
    const Record r = bandwidth_record({"Femsorid.elf", "YMM", args, 4, 1 << 20, copies, RunConditions()});
    EXPECT_DOUBLE_EQ(r.figure, c.expected);
    const auto& m = std::get<BandwidthSettings>(r.settings);
    EXPECT_EQ(m.figure, c.name);
    EXPECT_EQ(m.threads, 4);
    EXPECT_TRUE(r.noisy);  // the median's interval reaches 21% from it
    ASSERT_TRUE(r.median_interval && r.median_interval->interval);
    EXPECT_EQ(r.median_interval->interval->low, 75);
    EXPECT_EQ(r.median_interval->end, RunEnd::length_given);
    EXPECT_EQ(m.repetitions, 6);
    EXPECT_EQ(r.conditions->code_path, "YMM copy kernel, non-temporal stores");
    EXPECT_TRUE(thread_setting(r.settings).per_processor);
  }
}

// A figure, when given, is also the run's only rate; a processor without one has no rates.
ProcessorRun processor(int number, ProcessorSlot::State state, std::optional<double> figure) {
  ProcessorRun run;
  run.figure.slot.processor = number;
  run.figure.slot.state = state;
  run.figure.figure = figure;
  if (figure) run.rates = {*figure};
  return run;
}

// A per-core record's figure is the mean of the processors measured; the
// others are kept with why they were not.
TEST(CompanionRecords, PerCoreRecordKeepsEveryProcessor) {
  const std::vector<ProcessorRun> runs = {processor(0, ProcessorSlot::State::measurable, 4000),
                                          processor(1, ProcessorSlot::State::offline, std::nullopt),
                                          processor(2, ProcessorSlot::State::measurable, 3000),
                                          processor(3, ProcessorSlot::State::measurable, std::nullopt)};
  // Processors 0 and 2 measured 4000 and 3000, so the mean is 3500. Processor 3 is measurable but
  // has no figure and shows as "failed", while processor 1 stays "offline".
  const std::optional<Record> r = per_core_record(runs, 0.5, RunConditions());
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->figure, 3500);
  EXPECT_TRUE(per_core(*r));
  ASSERT_EQ(r->per_processor.size(), 4u);
  const std::vector<std::string> states = {r->per_processor[0].state, r->per_processor[1].state,
                                           r->per_processor[2].state, r->per_processor[3].state};
  EXPECT_EQ(states, (std::vector<std::string>{"measured", "offline", "measured", "failed"}));
  EXPECT_EQ(std::get<PerCoreSettings>(r->settings).processors_measured, 2);
  // A list in which no processor was measured gives no record at all.
  EXPECT_FALSE(per_core_record({processor(0, ProcessorSlot::State::offline, std::nullopt)}, 0.5, RunConditions()));
}

}  // namespace
