#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "companions/factorize/factor_run.h"
#include "suite/stopping_rule.h"

// A factorization run taken in short samples: a first one to warm up (the
// caches, the frequency), left out, then samples until the stopping rule
// ends the run or, with a length given, until that many seconds have passed
// after the warm-up.
struct FactorSamples {
  FactorRunResult result;
  SampledRun run;             // rates of the samples after the warm-up
  uint64_t timed_factored = 0; // numbers factored after the warm-up
  double timed_seconds = 0;
};

// What the caller hears of each sample: the seconds and numbers so far, and
// whether it was the warm-up's (the timed work begins there).
using SampleHeard = std::function<void(double seconds, uint64_t factored, bool warm_up)>;

// Throws std::system_error as run_factorization does.
FactorSamples factor_in_samples(const std::vector<int>& processors, double sample_seconds,
                                std::optional<double> given_seconds, const StoppingRule& rule,
                                const SampleHeard& heard);
