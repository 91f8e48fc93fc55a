#include "companions/common/summary.h"

#include <algorithm>
#include <cmath>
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

std::string result_doubt(double spread, const std::string& disturbance) {
  if (!disturbance.empty()) return disturbance;
  return spread > noisy_spread ? spread_note(spread) : "";
}

std::string spread_note(double spread) {
  const long percent = std::lround(100 * spread);
  return "spread " + std::to_string(std::clamp(percent, 11L, 99L)) + "%";
}
