/*
 * Gives a run's median and its 95% interval from whatever the record keeps, and words the
 * interval's half-width for the views. It also combines two runs' intervals, in logs, into the
 * half-width by which the comparisons judge a ratio of medians.
 */
#include "results/history/figure_interval.h"

#include <algorithm>
#include <cmath>

double run_median(const Record& record) {
  // Kept samples take precedence over a recorded spread median, which takes precedence over the
  // figure.
  if (record.samples && !record.samples->empty()) return median_of(*record.samples);
  if (record.spread && record.spread->median > 0) return record.spread->median;
  return record.figure;
}

std::optional<MedianInterval> interval_of(const Record& record) {
  if (record.median_interval) return record.median_interval->interval;
  if (record.samples) return median_interval(*record.samples);
  return std::nullopt;
}

std::string figure_interval_text(const Record& record) {
  const std::optional<MedianInterval> interval = interval_of(record);
  const double median = run_median(record);
  if (!interval || !(median > 0)) return no_interval_text;
  return half_width_text(*interval, median, "±");
}

std::string processor_interval_text(const ProcessorEntry& entry) {
  // A bare Record carries the entry's figure (0 when absent), samples and interval, so an entry
  // with neither samples nor a figure has median 0 and gets no_interval_text.
  Record own;
  own.figure = entry.figure.value_or(0);
  own.samples = entry.samples;
  own.median_interval = entry.median_interval;
  return figure_interval_text(own);
}

namespace {

// The larger distance, in logs, from the median to an end of its interval.
std::optional<double> log_half_width(const Record& record) {
  const std::optional<MedianInterval> interval = interval_of(record);
  const double median = run_median(record);
  if (!interval || !(median > 0) || !(interval->low > 0) || !(interval->high > 0)) return std::nullopt;
  // A median of 100 with an interval of 98 to 103 gives max(ln(100/98), ln(1.03)) ≈ max(0.020,
  // 0.030) = 0.030.
  return std::max(std::log(median / interval->low), std::log(interval->high / median));
}

}  // namespace

std::optional<double> log_ratio_half_width(const Record& before, const Record& now,
                                           const std::vector<double>& comparable) {
  const std::optional<double> a = log_half_width(before), b = log_half_width(now);
  if (!a || !b) return std::nullopt;
  // The two half-widths add in quadrature: 0.01 and 0.02 give about 0.022.
  double half_width = std::hypot(*a, *b);
  std::vector<double> logs;
  for (const double median : comparable)
    if (median > 0) logs.push_back(std::log(median));
  // With fewer than two positive medians the quadrature width stands alone. With medians 100 and
  // 110, the logs differ by 0.095 and their sample variance is 0.0045, so 1.96 × √(2 × 0.0045) ≈
  // 0.187 replaces a quadrature width of 0.022.
  if (logs.size() >= 2) {
    double mean = 0;
    for (const double value : logs) mean += value;
    mean /= static_cast<double>(logs.size());
    double squares = 0;
    for (const double value : logs) squares += (value - mean) * (value - mean);
    // The ratio of two runs varies as the difference of two of them: twice a
    // run's variance; 1.96 of its deviations hold 95% of it.
    const double run_to_run = 1.96 * std::sqrt(2 * squares / static_cast<double>(logs.size() - 1));
    half_width = std::max(half_width, run_to_run);
  }
  return half_width;
}
