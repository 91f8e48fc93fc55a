/*
 * Decides when a sampling loop may stop and packages what it measured. run_end returns nothing
 * while sampling should go on. sampled_run computes the median and the interval once. The text
 * functions word the outcome for reports.
 */
#include "suite/stopping_rule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::optional<RunEnd> run_end(const std::vector<double>& samples, const StoppingRule& rule) {
  // The interval test waits for ten samples, even though six can give an interval; below ten, only
  // the cap can end the run.
  if (samples.size() >= fewest_samples_for_correlation) {
    const std::optional<MedianInterval> interval = median_interval(samples);
    if (interval && relative_half_width(*interval, median_of(samples)) <= rule.half_width)
      return RunEnd::interval_reached;
  }
  // The cap is tested second, so a run that meets both conditions at once reports
  // interval_reached.
  if (samples.size() >= rule.cap) return RunEnd::cap_reached;
  return std::nullopt;
}

SampledRun sampled_run(std::vector<double> samples, RunEnd end) {
  SampledRun run;
  run.median = median_of(samples);
  // The median and the interval are taken before samples is moved into run, because the move
  // leaves the parameter unusable.
  run.interval = median_interval(samples);
  run.samples = std::move(samples);
  run.end = end;
  return run;
}

bool noisy(const SampledRun& run) {
  return run.interval && relative_half_width(*run.interval, run.median) > noisy_half_width;
}

std::string interval_text(const SampledRun& run) {
  return run.interval ? half_width_text(*run.interval, run.median, "+-") : no_interval_text;
}

std::string run_end_text(RunEnd end, const StoppingRule& rule) {
  switch (end) {
    case RunEnd::interval_reached: {
      char text[48];
      // %g drops trailing zeros, so a half_width of 0.01 reads "+-1%".
      std::snprintf(text, sizeof text, "the interval reached +-%g%%", 100 * rule.half_width);
      return text;
    }
    case RunEnd::cap_reached:
      return "the cap of " + std::to_string(rule.cap) + " samples";
    case RunEnd::length_given:
      break;
  }
  // length_given breaks out of the switch to this shared return.
  return "the length given";
}
