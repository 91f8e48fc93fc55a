#include "companions/common/summary.h"

#include <algorithm>
#include <numeric>

Summary summarize(const std::vector<double>& figures) {
  Summary summary;
  if (figures.empty()) return summary;
  std::vector<double> sorted = figures;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  summary.best = sorted.back();
  summary.median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  summary.mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(n);
  summary.spread = summary.best > 0 ? (summary.best - sorted.front()) / summary.best : 0;
  return summary;
}

std::string result_doubt(const SampledRun& run, const std::string& disturbance) {
  if (!disturbance.empty()) return disturbance;
  return noisy(run) ? interval_text(run) : "";
}

std::string interval_line(const SampledRun& run, const std::function<std::string(double)>& value_text) {
  if (!run.interval) return "none: fewer than six samples, or samples so alike in a row that they are worth fewer";
  return value_text(run.interval->low) + " to " + value_text(run.interval->high) + " (" + interval_text(run) + ")";
}
