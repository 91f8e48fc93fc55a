#include "results/history/per_core_table.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "results/history/record_text.h"

namespace {

std::string list_text(const std::vector<int>& processors) {
  std::string text;
  for (size_t i = 0; i < processors.size();) {
    size_t j = i;
    while (j + 1 < processors.size() && processors[j + 1] == processors[j] + 1) ++j;
    text += (text.empty() ? "" : ",") + std::to_string(processors[i]);
    if (j > i) text += "-" + std::to_string(processors[j]);
    i = j + 1;
  }
  return text;
}

std::string type_text(const std::string& core_type) {
  if (core_type == "core") return "P-core";
  if (core_type == "atom") return "E-core";
  return core_type;
}

std::string rate_text(double figure, const std::string& unit) {
  Record shown;
  shown.figure = figure;
  shown.unit = unit;
  return figure_text(shown);
}

std::string change(double before, double now) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.1f%%", 100 * (now - before) / before);
  return std::string(text) == "-0.0%" ? "+0.0%" : text;
}

std::string extremes(const Record& run) {
  const ProcessorEntry* highest = nullptr;
  const ProcessorEntry* lowest = nullptr;
  for (const ProcessorEntry& entry : run.per_processor) {
    if (!entry.figure) continue;
    if (highest == nullptr || *entry.figure > *highest->figure) highest = &entry;
    if (lowest == nullptr || *entry.figure < *lowest->figure) lowest = &entry;
  }
  if (highest == nullptr) return "";
  char below[32];
  std::snprintf(below, sizeof below, "%.1f%%", 100 * (1 - *lowest->figure / *highest->figure));
  return "  highest: processor " + std::to_string(highest->processor) + ", " + rate_text(*highest->figure, run.unit) +
         "; lowest: processor " + std::to_string(lowest->processor) + ", " + rate_text(*lowest->figure, run.unit) +
         " (" + below + " below)\n";
}

}  // namespace

std::vector<const Record*> latest_per_core_runs(const History& history) {
  std::vector<const Record*> latest;
  for (const std::vector<const Record*>& machine : by_machine(by_time(history))) {
    const Record* last = nullptr;
    for (const Record* record : machine)
      if (per_core(*record)) last = record;
    if (last != nullptr) latest.push_back(last);
  }
  return latest;
}

std::string per_core_tables(const History& history) {
  const std::vector<const Record*> ordered = by_time(history);
  const std::vector<const Record*> before = previous_of_kind(ordered);
  std::map<const Record*, const Record*> previous;
  for (size_t i = 0; i < ordered.size(); ++i) previous[ordered[i]] = before[i];

  std::string out;
  for (const Record* run : latest_per_core_runs(history)) {
    const Record* earlier = previous.at(run);
    out += (out.empty() ? "" : "\n") + std::string("Per-core run of ") + minute_text(run->time) + " UTC on " +
           machine_text(run->machine) + ", " + measured_text(*run) +
           (earlier == nullptr ? ", the first\n" : ", beside the run of " + minute_text(earlier->time) + "\n");
    std::map<int, double> earlier_figures;
    if (earlier != nullptr)
      for (const ProcessorEntry& entry : earlier->per_processor)
        if (entry.figure) earlier_figures[entry.processor] = *entry.figure;
    std::vector<std::vector<std::string>> rows = {{"Processor", "Core", "Type", "Result", "Previous", "Change"}};
    for (const ProcessorEntry& entry : run->per_processor) {
      const auto then = earlier_figures.find(entry.processor);
      const bool compared = entry.figure && then != earlier_figures.end();
      rows.push_back({std::to_string(entry.processor), list_text(entry.siblings), type_text(entry.core_type),
                      entry.figure ? rate_text(*entry.figure, run->unit) : entry.state,
                      then == earlier_figures.end() ? "" : rate_text(then->second, run->unit),
                      compared ? change(then->second, *entry.figure) : ""});
    }
    out += columns(rows, {true, false, false, true, true, true}, "  ") + extremes(*run);
  }
  return out;
}
