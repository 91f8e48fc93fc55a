/*
 * Runs the per-core benchmark. It reads the processor layout, then measures each processor in turn
 * while pinned to it alone, printing that processor's line as soon as it finishes. It then prints
 * the extremes, records the run and prints the result line. Two conditions samplers run at once:
 * one over the whole run for the measurable processors, and one per processor inside measure. The
 * exit status is 1 when threads cannot start, when any result is wrong, or when no record is
 * produced.
 */
#include "companions/factorize/per_core_run.h"

#include <cinttypes>
#include <cstdio>
#include <system_error>

#include "companions/factorize/per_core_lines.h"
#include "companions/factorize/factor_lines.h"
#include "companions/factorize/factor_run.h"
#include "companions/factorize/factor_samples.h"
#include "companions/factorize/factor_stream.h"
#include "companions/factorize/factorization_record.h"
#include "suite/processors.h"
#include "results/record/record_append.h"
#include "results/conditions/conditions_sampler.h"
#include "companions/common/summary.h"

namespace {

// An unmeasurable slot comes back with only its slot filled, so per_core_lines prints the reason
// it was skipped.
ProcessorRun measure(const ProcessorSlot& slot, double seconds, double sample_seconds) {
  ProcessorRun run;
  run.figure.slot = slot;
  if (slot.state != ProcessorSlot::State::measurable) return run;
  // Watches only the processor under test, so its conditions belong to this run alone.
  ConditionsSampler sampler("/", {slot.processor});
  // The length given is kept on every processor: the stopping rule does not apply.
  const FactorSamples sampled =
      factor_in_samples({slot.processor}, sample_seconds, seconds, StoppingRule{}, [&sampler](double, uint64_t, bool warm_up) {
        // The timed window starts from the callback when it reports warm_up, and ends once
        // factor_in_samples returns.
        if (warm_up) sampler.timed_work_begins();
      });
  sampler.timed_work_ends();
  const FactorRunResult& result = sampled.result;
  run.conditions = sampler.finish();
  run.figure.pinned = result.pinned;
  // Each wrong factorization is printed here; any one of them fails the whole run in run_per_core.
  run.wrong = !result.wrong.empty();
  for (const WrongFactorization& wrong : result.wrong)
    std::printf("WRONG on processor %d: %" PRIu64 " is not %" PRIu64 " times a prime\n", slot.processor, wrong.n,
                wrong.divisor);
  // The figure stays empty unless the run was pinned, every result was correct, and the time was
  // positive.
  if (!result.pinned || run.wrong || result.seconds <= 0) return run;
  run.rates = sampled.run.samples;
  // The figure is the median of the samples; the spread comes from all the sample rates.
  run.figure.figure = sampled.run.median;
  run.figure.spread = summarize(run.rates).spread;
  run.figure.interval = interval_text(sampled.run);
  run.interval = recorded_interval(sampled.run);
  return run;
}

}  // namespace

int run_per_core(double seconds_each, double sample_seconds) {
  const std::vector<ProcessorSlot> layout = read_processor_layout("/", usable_processors());
  std::printf("Integer factorization on one processor at a time, %.2f s each; every result checked\n", seconds_each);
  std::printf("processors the kernel knows: %zu; cores as thread_siblings_list groups them\n", layout.size());

  // The whole-run sampler watches only the processors that will actually be measured.
  std::vector<int> measuring;
  for (const ProcessorSlot& slot : layout)
    if (slot.state == ProcessorSlot::State::measurable) measuring.push_back(slot.processor);
  ConditionsSampler whole_run("/", measuring);
  std::vector<ProcessorRun> runs;
  bool wrong = false;
  try {
    // Processors are measured one after another in layout order, so no two compete.
    for (const ProcessorSlot& slot : layout) {
      runs.push_back(measure(slot, seconds_each, sample_seconds));
      wrong = wrong || runs.back().wrong;
      // A one-element vector yields exactly one line, so front() always exists.
      std::printf("%s\n", per_core_lines({runs.back().figure}).front().c_str());
    }
  } catch (const std::system_error&) {
    std::printf("%s\n", factorization_failure_line("the threads could not be started").c_str());
    return 1;
  }
  const RunConditions conditions = whole_run.finish();
  // A wrong result anywhere means no extremes and no record, only the failure line.
  if (wrong) {
    std::printf("%s\n", factorization_failure_line("WRONG RESULT").c_str());
    return 1;
  }

  std::vector<ProcessorFigure> figures;
  for (const ProcessorRun& run : runs) figures.push_back(run.figure);
  for (const std::string& line : extremes_lines(figures)) std::printf("%s\n", line.c_str());
  // When no record is built the result line is still printed, but the exit status is 1.
  const std::optional<Record> record = per_core_record(runs, seconds_each, conditions);
  if (record) record_measurement(*record);
  std::printf("%s\n", per_core_result_line(figures).c_str());
  return record ? 0 : 1;
}
