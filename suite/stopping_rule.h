#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "suite/median_interval.h"

// How a run that chooses its own length ends: after each sample (the
// warm-up left out) it stops once the median's 95% interval lies within
// +-`half_width` of the median, or when `cap` samples are taken. It takes at
// least ten, the fewest whose correlation widens the interval: stopping on
// the first narrow interval of fewer would claim more than they show.
struct StoppingRule {
  size_t cap = 0;
  double half_width = 0.01;
};

enum class RunEnd {
  interval_reached,  // the interval came within the rule's +-1%
  cap_reached,       // the cap came first
  length_given,      // the command line set the length
};

// Whether the run ends after `samples`, and why; nothing while it goes on.
std::optional<RunEnd> run_end(const std::vector<double>& samples, const StoppingRule& rule);

// A run's samples and what they say about its median, as the record keeps them.
struct SampledRun {
  std::vector<double> samples;  // in the order taken, the warm-up left out
  double median = 0;
  std::optional<MedianInterval> interval;
  RunEnd end = RunEnd::length_given;
};

SampledRun sampled_run(std::vector<double> samples, RunEnd end);

// An interval wider than this, +-5%, marks a figure as noisy. Of six samples
// the interval is their range, so this is as strict as the range above 10%
// that marked a figure noisy before the interval; more samples make it
// stricter as they make the interval narrower.
constexpr double noisy_half_width = 0.05;

bool noisy(const SampledRun& run);

// "+-0.8%" (half_width_text), or no_interval_text: ASCII, for the front end,
// which draws a byte a glyph.
std::string interval_text(const SampledRun& run);

// What ended the run, in words: "the interval reached +-1%", "the cap of 23
// samples", "the length given".
std::string run_end_text(RunEnd end, const StoppingRule& rule);
