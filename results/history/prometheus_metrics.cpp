/*
 * Renders, in the Prometheus text format, one gauge per result unit holding each series' latest
 * complete figure. A timestamp gauge follows, and an energy gauge for the same label sets where
 * energy is readable. families maps a record's unit to its metric name and scale. labels builds
 * the series key, which is used both to merge records into one series and to print it.
 */
#include "results/history/prometheus_metrics.h"

#include <cstdio>
#include <map>

#include "results/history/energy_text.h"
#include "results/history/record_text.h"

namespace {

struct Family {
  const char* unit;
  const char* name;
  double scale;  // from the record's unit to the metric's base unit
  const char* help;
};

// MB/s are 10^6 bytes a second, counted as the copy reads and writes them.
constexpr Family families[] = {
    {"MB/s", "quorvist_memory_copy_bytes_per_second", 1e6, "Bytes of memory copied per second, read and written."},
    {"FPS", "quorvist_factorizations_per_second", 1, "Numbers factored per second."},
    {"DPS", "quorvist_pi_digits_per_second", 1, "Digits of pi computed per second."},
};
constexpr const char* timestamp_name = "quorvist_run_timestamp_seconds";
constexpr const char* energy_name = "quorvist_run_energy_joules";

// Escapes backslash, double quote and newline, the three characters the text format escapes in
// label values.
std::string label_value(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '"') out += "\\\"";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

std::string labels(const Record& record) {
  const Machine& m = record.machine;
  // Labels always come in the same order, so equal strings mean the same series.
  return "{host=\"" + label_value(m.host) + "\",machine_id=\"" + label_value(m.id) + "\",processor=\"" +
         label_value(m.processor) + "\",program=\"" + label_value(record.program) + "\",setting=\"" +
         label_value(settings_text(record)) + "\"}";
}

std::string value(double v) {
  char text[40];
  // Up to 10 significant digits: 12.5 MB/s, scaled by 1e6, prints 12500000.
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

}  // namespace

std::string prometheus_metrics(const History& history) {
  // The latest complete run of each series; a series is its labels, so two
  // records that would give one series give one sample.
  std::map<std::string, std::map<std::string, const Record*>> latest;  // metric name, labels
  for (const Record* record : by_time(history)) {
    // Unfinished runs are skipped, while disturbed ones still count; records whose unit is in no
    // family are dropped.
    if (unfinished(*record)) continue;
    for (const Family& family : families)
      if (record->unit == family.unit) latest[family.name][labels(*record)] = record;
  }
  std::string out;
  for (const Family& family : families) {
    const auto series = latest.find(family.name);
    if (series == latest.end()) continue;
    out += std::string("# HELP ") + family.name + " " + family.help +
           " Each machine's latest complete run of each program and setting.\n# TYPE " + family.name + " gauge\n";
    for (const auto& [label_set, record] : series->second)
      out += family.name + label_set + " " + value(record->figure * family.scale) + "\n";
  }
  // With no sample at all, neither the timestamp header nor the energy header is written.
  if (latest.empty()) return out;
  out += std::string("# HELP ") + timestamp_name + " When the run that a figure's series holds was measured.\n# TYPE " +
         timestamp_name + " gauge\n";
  std::map<std::string, const Record*> times;  // by labels; the figures' series share them
  for (const auto& [name, series] : latest)
    for (const auto& [label_set, record] : series) times[label_set] = record;
  for (const auto& [label_set, record] : times)
    out += timestamp_name + label_set + " " + std::to_string(static_cast<long long>(record->time)) + "\n";
  std::string energies;
  for (const auto& [label_set, record] : times)
    if (const RunEnergy* energy = readable_energy(*record))
      energies += energy_name + label_set + " " + value(energy->package_joules()) + "\n";
  // The energy header appears only when at least one run had readable energy.
  if (!energies.empty())
    out += std::string("# HELP ") + energy_name +
           " The processor packages' energy over the timed work of the run that a figure's series holds.\n# TYPE " +
           energy_name + " gauge\n" + energies;
  return out;
}
