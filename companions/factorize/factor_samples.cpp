/*
 * Runs run_factorization with a sampling callback that takes the first sample as the warm-up,
 * turns each later one into a rate for the stopping rule, and reports every sample through
 * `heard`. After the run the end point is added, the rates are recomputed with stretch_rates
 * without the warm-up stretch, and the work after the warm-up is measured.
 */
#include "companions/factorize/factor_samples.h"

#include "companions/factorize/factor_lines.h"

FactorSamples factor_in_samples(const std::vector<int>& processors, double sample_seconds,
                                std::optional<double> given_seconds, const StoppingRule& rule,
                                const SampleHeard& heard) {
  std::vector<ProgressSample> points;
  std::vector<double> rates;  // after the warm-up, as the rule sees them
  rates.reserve(rule.cap + 1);
  std::optional<ProgressSample> warm_up_end;
  std::optional<RunEnd> decided;
  const auto sample = [&](double seconds, uint64_t factored) {
    const ProgressSample previous = points.empty() ? ProgressSample{0, 0} : points.back();
    points.push_back({seconds, factored});
    if (!warm_up_end) {
      warm_up_end = points.back();
      heard(seconds, factored, true);
      return true;
    }
    if (seconds > previous.seconds)
      rates.push_back(static_cast<double>(factored - previous.factored) / (seconds - previous.seconds));
    heard(seconds, factored, false);
    if (given_seconds) return true;
    decided = run_end(rates, rule);
    return !decided;
  };
  // Without a length the cap's samples and the warm-up bound the run.
  const double most_seconds =
      sample_seconds + (given_seconds ? *given_seconds : sample_seconds * static_cast<double>(rule.cap));
  FactorSamples samples;
  samples.result = run_factorization(most_seconds, sample_seconds, processors, sample);
  const FactorRunResult& result = samples.result;
  points.push_back({result.seconds, result.factored});
  // Recomputed from all points so that the run's end counts too; a last stretch under half a
  // sample joins the one before.
  std::vector<double> all = stretch_rates(points, sample_seconds / 2);
  // A run too short for a warm-up and a sample keeps what it has.
  if (all.size() > 1) all.erase(all.begin());
  const ProgressSample from = warm_up_end && result.seconds > warm_up_end->seconds ? *warm_up_end : ProgressSample{0, 0};
  samples.timed_factored = result.factored - from.factored;
  samples.timed_seconds = result.seconds - from.seconds;
  samples.run = sampled_run(std::move(all), given_seconds ? RunEnd::length_given : decided.value_or(RunEnd::cap_reached));
  return samples;
}
