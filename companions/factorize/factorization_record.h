#pragma once
#include <vector>

#include "companions/factorize/factor_run.h"
#include "companions/factorize/factor_samples.h"
#include "companions/factorize/per_core_lines.h"
#include "results/conditions/conditions_sampler.h"
#include "results/record/record.h"

// One measured run of Glenwarp.elf on every processor.
struct FactorizationRun {
  FactorSamples sampled;  // the samples' rates, their median's interval, what ended the run
  RunConditions conditions;
};

// The run's record: the median of the samples' rates, with their interval,
// their spread and the numbers factored after the warm-up.
Record factorization_record(const FactorizationRun& run);

// One processor's run of a per-core run, with what its own sampler saw.
struct ProcessorRun {
  ProcessorFigure figure;
  std::vector<double> rates;
  RecordedInterval interval;  // of the rates' median
  RunConditions conditions;
  bool wrong = false;
};

// A per-core run's record: each processor's entry, measured or why not, and
// the mean of the measured ones as the figure. Nothing when no processor was
// measured.
std::optional<Record> per_core_record(const std::vector<ProcessorRun>& runs, double seconds_each,
                                      const RunConditions& conditions);
