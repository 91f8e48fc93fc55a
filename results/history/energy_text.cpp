/*
 * Derives energy figures from a record's conditions. recorded_energy finds any recorded energy,
 * and readable_energy keeps it only where the counters were open and gave positive joules and
 * seconds. figure_per_joule divides the figure by the mean watts, and energy_text words that
 * result for each unit.
 */
#include "results/history/energy_text.h"

#include <cmath>
#include <cstdio>

#include "suite/grouping.h"

namespace {

// Three figures at least, whole numbers grouped from 100.
std::string amount_text(double value) {
  // From 100 up the value is rounded to a whole grouped number; below that, 35.24 gives "35.2" and
  // 4.567 gives "4.57".
  if (value >= 100) return grouped(std::llround(value));
  char text[32];
  std::snprintf(text, sizeof text, value >= 10 ? "%.1f" : "%.2f", value);
  return text;
}

const RunEnergy* recorded_energy(const Record& record) {
  if (!record.conditions || !record.conditions->run.energy) return nullptr;
  return &*record.conditions->run.energy;
}

}  // namespace

const RunEnergy* readable_energy(const Record& record) {
  const RunEnergy* energy = recorded_energy(record);
  return energy != nullptr && !energy->root_only && energy->package_joules() > 0 && energy->seconds > 0 ? energy
                                                                                                        : nullptr;
}

std::optional<double> figure_per_joule(const Record& record) {
  const RunEnergy* energy = readable_energy(record);
  if (energy == nullptr || unfinished(record)) return std::nullopt;
  const std::optional<double> watts = energy->mean_watts();
  if (!watts || !(*watts > 0)) return std::nullopt;
  // This is work per second over joules per second: 500 FPS at 50 W gives 10 factorizations per
  // joule.
  return record.figure / *watts;
}

std::string energy_text(const Record& record) {
  const RunEnergy* energy = recorded_energy(record);
  if (energy == nullptr) return "";
  if (energy->root_only) return energy_root_only_text;
  const std::optional<double> per_joule = figure_per_joule(record);
  if (!per_joule || !(*per_joule > 0)) return "";
  if (record.unit == "FPS") return amount_text(*per_joule) + " factorizations per joule";
  if (record.unit == "MB/s") return amount_text(*per_joule) + " MB per joule";
  // Pi runs invert the ratio: 28,400 digits per joule gives 1e6 / 28400 ≈ 35.2 J per million
  // digits.
  if (record.unit == "DPS") return amount_text(1e6 / *per_joule) + " J per million digits";
  return "";
}
