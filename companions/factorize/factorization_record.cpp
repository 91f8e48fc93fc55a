/*
 * Builds the records that record_measurement stores: one for a run on every processor, from the
 * samples' rates and the run's conditions, and one for a per-core run, with an entry for each
 * processor. code_path labels the method in every record's conditions.
 */
#include "companions/factorize/factorization_record.h"

#include <string>

#include "companions/common/summary.h"
#include "companions/factorize/factor_stream.h"
#include "results/record/record_append.h"

namespace {

// Built at startup from lanes_per_thread, so the label follows that constant, e.g. "..., 4 lanes".
const std::string code_path =
    "Pollard-Brent rho, Montgomery arithmetic, " + std::to_string(lanes_per_thread) + " lanes";

ProcessorEntry processor_entry(const ProcessorRun& run) {
  const ProcessorFigure& f = run.figure;
  ProcessorEntry entry;
  entry.processor = f.slot.processor;
  entry.core_type = f.slot.core_type;
  entry.siblings = f.slot.siblings;
  // A processor that was not measurable gets only its state; one that was measurable but gave no
  // figure is "failed" if its thread was pinned and "not pinned" otherwise.
  if (f.slot.state != ProcessorSlot::State::measurable) {
    entry.state = f.slot.state == ProcessorSlot::State::offline ? "offline" : "not allowed";
    return entry;
  }
  if (!f.figure) {
    entry.state = f.pinned ? "failed" : "not pinned";
    return entry;
  }
  entry.state = "measured";
  entry.figure = f.figure;
  entry.spread = f.spread;
  entry.samples = run.rates;
  entry.median_interval = run.interval;
  entry.flags = condition_flags(run.conditions);
  entry.conditions = recorded_conditions(run.conditions, code_path);
  return entry;
}

}  // namespace

Record factorization_record(const FactorizationRun& run) {
  const FactorRunResult& result = run.sampled.result;
  const SampledRun& samples = run.sampled.run;
  // The spread's best, median and mean come from summarize over the rates, while the figure is the
  // SampledRun's own median.
  const Summary rates = summarize(samples.samples);
  Record record;
  record.program = "Glenwarp.elf";
  record.settings = FactorizationSettings{static_cast<int>(result.threads), run.sampled.timed_seconds,
                                          run.sampled.timed_factored};
  record.figure = samples.median;
  record.unit = "FPS";
  record.spread = Spread{rates.best, rates.median, rates.mean, rates.spread};
  record.noisy = noisy(samples);
  record.samples = samples.samples;
  record.median_interval = recorded_interval(samples);
  record.conditions = recorded_conditions(run.conditions, code_path);
  return record;
}

std::optional<Record> per_core_record(const std::vector<ProcessorRun>& runs, double seconds_each,
                                      const RunConditions& conditions) {
  Record record;
  std::vector<double> measured;
  double sum = 0;
  // Every processor gets an entry, but only those with a figure count toward the mean and the
  // samples: figures 100 and 140 with one offline processor give 120 from two.
  for (const ProcessorRun& run : runs) {
    record.per_processor.push_back(processor_entry(run));
    if (run.figure.figure) {
      sum += *run.figure.figure;
      measured.push_back(*run.figure.figure);
    }
  }
  if (measured.empty()) return std::nullopt;
  record.program = "Glenwarp.elf";
  record.settings = PerCoreSettings{seconds_each, static_cast<int>(measured.size())};
  // The mean of the processors alone, so that a change says how the
  // machine's cores moved as a whole; each processor's own is kept beside it.
  record.figure = sum / static_cast<double>(measured.size());
  record.unit = "FPS";
  record.samples = measured;
  record.conditions = recorded_conditions(conditions, code_path);
  return record;
}
