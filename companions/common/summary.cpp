/*
 * Turns a run's repeated figures and measurements into the summary numbers and phrases that the
 * result lines print. summarize reduces figures to a Summary, result_doubt and interval_line word
 * a SampledRun's interval, and energy_line words a RunEnergy zone by zone with the work per joule.
 * The functions share no state.
 */
#include "companions/common/summary.h"

#include "suite/grouping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

// Sorts a copy so the caller's order is kept. E.g. {3, 1, 2, 4} sorts to {1, 2, 3, 4}: best 4,
// median (2 + 3) / 2 = 2.5, mean 2.5, spread (4 - 1) / 4 = 0.75. An empty list gives all zeros.
Summary summarize(const std::vector<double>& figures) {
  Summary summary;
  if (figures.empty()) return summary;
  std::vector<double> sorted = figures;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  summary.best = sorted.back();
  summary.median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  summary.mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(n);
  // A best of zero or below would divide by zero or flip the sign, so the spread is 0 then.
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

namespace {

std::string joules_text(double joules) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f J", joules);
  return text;
}

}  // namespace

std::string energy_line(const std::optional<RunEnergy>& energy, double work, const std::string& work_name) {
  if (!energy) return "energy: not measured, this machine has no energy counters";
  if (energy->root_only) return std::string("energy: not measured, ") + energy_root_only_text;
  // "package-0 123.4 J: core 80.1 J, dram 9.0 J; package-1 ..."
  std::string zones;
  bool first_subdomain = true;
  for (const ZoneEnergy& zone : energy->zones) {
    const bool package = zone.package.empty();
    // A zone with an empty package is a package itself and opens a group, after "; " unless it is
    // the first; its subdomains follow, the first after ": " and later ones after ", ", as
    // first_subdomain tracks.
    const char* separator = package ? (zones.empty() ? "" : "; ") : (first_subdomain ? ": " : ", ");
    first_subdomain = package;
    zones += separator + zone.name + " " + joules_text(zone.joules);
  }
  if (energy->psys_joules) zones += "; psys " + joules_text(*energy->psys_joules) + ", the platform's, not added";
  char head[96];
  std::snprintf(head, sizeof head, "energy: %s in %.2f s, %.1f W", joules_text(energy->package_joules()).c_str(),
                energy->seconds, energy->mean_watts().value_or(0));
  std::string line = std::string(head) + " (" + zones + ")";
  if (const std::optional<double> per_joule = work_per_joule(work, energy)) {
    char figure[48];
    std::snprintf(figure, sizeof figure, *per_joule >= 100 ? "%.0f" : "%.2f", *per_joule);
    line += "; " + std::string(*per_joule >= 100 ? grouped(static_cast<int64_t>(std::llround(*per_joule))) : figure) +
            " " + work_name + " per joule";
  }
  return line;
}
