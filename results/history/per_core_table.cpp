/*
 * Builds a table of each machine's latest per-core run. per_core_runs uses compare_runs over the
 * time-ordered history to find the earlier run that each run stands beside. It matches the two
 * runs' figures by processor number and adds the highest and lowest processors. per_core_tables
 * renders the result as text.
 */
#include "results/history/per_core_table.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "results/history/comparison.h"
#include "results/history/figure_interval.h"
#include "results/history/machines_table.h"
#include "results/history/record_text.h"
#include "results/history/table.h"
#include "suite/processors.h"

namespace {

std::string type_text(const std::string& core_type) {
  // The two known core type names become P-core and E-core; any other string is shown as it
  // stands.
  if (core_type == "core") return "P-core";
  if (core_type == "atom") return "E-core";
  return core_type;
}

std::string rate_text(double figure, const std::string& unit) {
  // A throwaway record carries the figure and unit, so figure_text formats them like any other
  // result.
  Record shown;
  shown.figure = figure;
  shown.unit = unit;
  return figure_text(shown);
}

std::string change(double before, double now) {
  char text[32];
  // A signed percentage with one decimal: 1000 then 1050 gives "+5.0%". A tiny drop that rounds to
  // "-0.0%" is shown as "+0.0%".
  std::snprintf(text, sizeof text, "%+.1f%%", 100 * (now - before) / before);
  return std::string(text) == "-0.0%" ? "+0.0%" : text;
}

std::string extremes(const Record& run) {
  const ProcessorEntry* highest = nullptr;
  const ProcessorEntry* lowest = nullptr;
  for (const ProcessorEntry& entry : run.per_processor) {
    if (!entry.figure) continue;
    // Unmeasured processors are skipped, and the strict comparisons keep the first of several
    // equal figures.
    if (highest == nullptr || *entry.figure > *highest->figure) highest = &entry;
    if (lowest == nullptr || *entry.figure < *lowest->figure) lowest = &entry;
  }
  if (highest == nullptr) return "";
  char below[32];
  // How far the lowest falls below the highest: 200 and 150 give "25.0%".
  std::snprintf(below, sizeof below, "%.1f%%", 100 * (1 - *lowest->figure / *highest->figure));
  return "highest: processor " + std::to_string(highest->processor) + ", " + rate_text(*highest->figure, run.unit) +
         "; lowest: processor " + std::to_string(lowest->processor) + ", " + rate_text(*lowest->figure, run.unit) +
         " (" + below + " below)";
}

}  // namespace

std::vector<PerCoreTable> per_core_runs(const History& history) {
  const std::vector<const Record*> ordered = by_time(history);
  const std::vector<Comparison> compared = compare_runs(ordered);
  std::map<const Record*, const Comparison*> comparison;
  // Maps each record to its comparison, so the chosen run's comparison can be found by pointer.
  for (size_t i = 0; i < ordered.size(); ++i) comparison[ordered[i]] = &compared[i];
  const std::map<std::string, std::string> names = machine_names(history);

  std::vector<PerCoreTable> tables;
  for (const std::vector<const Record*>& machine : by_machine(ordered)) {
    const Record* run = nullptr;
    for (const Record* record : machine)
      if (per_core(*record)) run = record;
    if (run == nullptr) continue;
    PerCoreTable table;
    table.run = run;
    const Comparison& c = *comparison.at(run);
    table.earlier = c.before;
    Machine described = run->machine;
    described.host.clear();
    std::string beside = ", the first";
    // There are three cases: compared with an earlier run, not compared with the latest run (with
    // the comparison's notes appended), or the machine's first run.
    if (c.before != nullptr) {
      beside = ", beside the run of " + minute_text(c.before->time);
    } else if (c.latest != nullptr) {
      beside = ", not compared with the run of " + minute_text(c.latest->time);
      for (const std::string& note : c.notes) beside += "; " + note;
    }
    table.heading = "Per-core run of " + minute_text(run->time) + " UTC on " + names.at(machine_of(*run)) + ": " +
                    machine_text(described) + ", " + measured_text(*run) + beside;
    std::map<int, double> earlier_figures;
    if (table.earlier != nullptr)
      for (const ProcessorEntry& entry : table.earlier->per_processor)
        if (entry.figure) earlier_figures[entry.processor] = *entry.figure;
    table.table.columns = {{"Processor", Align::right}, {"Core"}, {"Type"}, {"Result", Align::right},
                           {"Interval", Align::right}};
    // The Previous and Change columns exist only when there is an earlier run, and then every row
    // gets two more cells.
    if (table.earlier != nullptr)
      table.table.columns.insert(table.table.columns.end(), {{"Previous", Align::right}, {"Change", Align::right}});
    for (const ProcessorEntry& entry : run->per_processor) {
      std::vector<std::string> row = {std::to_string(entry.processor), processor_list_text(entry.siblings),
                                      type_text(entry.core_type),
                                      entry.figure ? rate_text(*entry.figure, run->unit) : entry.state,
                                      entry.figure ? processor_interval_text(entry) : ""};
      if (table.earlier != nullptr) {
        const auto then = earlier_figures.find(entry.processor);
        row.push_back(then == earlier_figures.end() ? "" : rate_text(then->second, run->unit));
        // A processor missing from the earlier run gets blank Previous and Change cells; Change
        // also needs a figure in the current run.
        row.push_back(entry.figure && then != earlier_figures.end() ? change(then->second, *entry.figure) : "");
      }
      table.table.rows.push_back(row);
    }
    table.extremes = extremes(*run);
    tables.push_back(std::move(table));
  }
  return tables;
}

std::string per_core_tables(const History& history) {
  std::string out;
  for (const PerCoreTable& table : per_core_runs(history)) {
    // A blank line separates the tables.
    out += (out.empty() ? "" : "\n") + table.heading + "\n" +
           table_text(table.table, "  ");
    if (!table.extremes.empty()) out += "  " + table.extremes + "\n";
  }
  return out;
}
