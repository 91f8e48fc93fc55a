/*
 * Merges the histories of several machines and builds the many-machines text view. gathered
 * removes duplicate records and fixes their order. machine_names gives each machine_of key a short
 * distinct name, which the other views look up. kind_tables pairs each machine's latest run of
 * each kind with its compare_runs result, and machines_table joins the machine list, those tables,
 * the mark notes and ratios_table.
 */
#include "results/history/machines_table.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <tuple>

#include "results/history/comparison.h"
#include "results/history/energy_text.h"
#include "results/history/figure_interval.h"
#include "results/history/record_text.h"
#include "results/history/table.h"

History gathered(const std::vector<History>& histories) {
  History all;
  std::vector<std::pair<std::string, const Record*>> keyed;  // the record's text, for order and copies
  for (const History& history : histories) {
    all.corrupt_lines += history.corrupt_lines;
    for (const Record& record : history.records)
      // A record without an id is a copy only within its own file: in two
      // files it stands for two machines.
      keyed.emplace_back(record.json.dump() + (record.machine.id.empty() ? "\n" + record.file : ""), &record);
  }
  // The order depends only on time and then on the key text, so the same files in any order give
  // the same history; unique then drops each key equal to its neighbour.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return std::tie(a.second->time, a.first) < std::tie(b.second->time, b.first);
  });
  keyed.erase(std::unique(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              keyed.end());
  // Records are copied, so the result does not point into the input histories.
  for (const auto& [text, record] : keyed) all.records.push_back(*record);
  return all;
}

std::map<std::string, std::string> machine_names(const History& history) {
  std::map<std::string, const Record*> machines;  // by machine_of: one record of each
  std::map<std::string, int> hosts;
  std::map<std::pair<std::string, std::string>, std::set<std::string>> files_without_id;  // by host and processor
  for (const Record& record : history.records)
    if (machines.emplace(machine_of(record), &record).second) {
      ++hosts[record.machine.host];
      if (record.machine.id.empty()) files_without_id[{record.machine.host, record.machine.processor}].insert(record.file);
    }
  std::map<std::string, std::string> names;
  for (const auto& [key, record] : machines) {
    const Machine& machine = record->machine;
    // hosts is also counted for an empty host, so several machines without a host name get the
    // same suffixes as machines that share one.
    std::string name = machine.host.empty() ? machine.processor : machine.host;
    // Suffixes apply only when more than one machine has this host. An id adds its first 8
    // characters; a machine without an id adds its processor, and also its file when several files
    // hold such records for that host and processor.
    if (hosts[machine.host] > 1 && !machine.id.empty()) name += " (id " + machine.id.substr(0, 8) + ")";
    // Alike machines without ids are told apart by the files they came from.
    if (hosts[machine.host] > 1 && machine.id.empty())
      name += " (no id, " + machine.processor +
              (files_without_id[{machine.host, machine.processor}].size() > 1 ? ", " + record->file : "") + ")";
    names[key] = name;
  }
  return names;
}

std::vector<MachineLine> machine_lines(const History& history) {
  const std::map<std::string, std::string> names = machine_names(history);
  std::map<std::string, const Record*> latest;
  // In by_time order, the last assignment to a key is the machine's latest record.
  for (const Record* record : by_time(history)) latest[machine_of(*record)] = record;
  std::vector<MachineLine> lines;
  for (const auto& [key, record] : latest) {
    Machine described = record->machine;
    // The host is cleared so the description does not repeat the name shown beside it.
    described.host.clear();
    std::string description = machine_text(described);
    if (!record->machine.kernel.empty()) description += ", kernel " + record->machine.kernel;
    lines.push_back({key, names.at(key), description, record});
  }
  std::sort(lines.begin(), lines.end(), [](const MachineLine& a, const MachineLine& b) {
    return std::tie(a.name, a.description) < std::tie(b.name, b.description);
  });
  return lines;
}

std::vector<KindTable> kind_tables(const History& history) {
  const std::map<std::string, std::string> names = machine_names(history);
  const std::vector<const Record*> ordered = by_time(history);
  // compared[i] belongs to ordered[i], so an index pairs each record with its comparison; the
  // pointers into compared are used only within this call.
  const std::vector<Comparison> compared = compare_runs(ordered);
  // The latest run of each kind on each machine, with its comparison.
  std::map<std::string, std::map<std::string, std::pair<const Record*, const Comparison*>>> latest;  // kind, machine
  std::map<std::string, std::vector<const Record*>> runs_of;
  for (size_t i = 0; i < ordered.size(); ++i) {
    // Later runs overwrite earlier ones, which leaves each machine's latest run of the kind, while
    // runs_of keeps every run in time order for a chart.
    latest[kind_of(*ordered[i])][machine_of(*ordered[i])] = {ordered[i], &compared[i]};
    runs_of[kind_of(*ordered[i])].push_back(ordered[i]);
  }
  std::vector<KindTable> tables;
  for (const auto& [kind, machines] : latest) {
    KindTable table;
    table.kind = kind;
    table.records = runs_of[kind];
    table.table.columns = {{"Machine"},           {"Time (UTC)"},          {"Measured"}, {"Result", Align::right},
                           {"Change", Align::right}, {"Interval", Align::right}, {"Energy"}, {"Notes"}};
    for (const auto& [machine, run] : machines) {
      const auto [record, comparison] = run;
      // The run's flags, the comparison's notes and its causes are joined with "; ".
      std::string notes = flags_text(*record);
      for (const std::string& note : comparison->notes) notes += (notes.empty() ? "" : "; ") + note;
      for (const std::string& cause : comparison->causes) notes += (notes.empty() ? "" : "; ") + cause;
      table.table.rows.push_back({names.at(machine), minute_text(record->time), measured_text(*record),
                            figure_text(*record), comparison_text(*comparison), figure_interval_text(*record),
                                  energy_text(*record), notes});
      table.marks.push_back(comparison->mark);
    }
    // Index 6 is the Energy column.
    table.table = without_empty_column(std::move(table.table), 6);
    // Each row starts with the machine name, so this sorts rows by name; marks keep their
    // insertion order, because they only feed mark_notes.
    std::sort(table.table.rows.begin(), table.table.rows.end());
    const Record& any = *machines.begin()->second.first;
    table.heading = settings_text(any) + (any.unit.empty() ? "" : " (" + any.unit + ")");
    tables.push_back(std::move(table));
  }
  // Equal headings are ordered by their rows.
  std::stable_sort(tables.begin(), tables.end(), [](const KindTable& a, const KindTable& b) {
    return std::tie(a.heading, a.table.rows) < std::tie(b.heading, b.table.rows);
  });
  return tables;
}

std::string machines_table(const History& history, const MachineComparison& against) {
  if (history.records.empty()) return "";
  Table machines{{{}, {}}, {}};
  for (const MachineLine& line : machine_lines(history)) machines.rows.push_back({line.name, line.description});
  std::string out = "Machines\n" + table_text(machines, "  ");
  // The marks of every table are pooled, so one block of notes follows all the tables.
  std::vector<Mark> shown;
  for (const KindTable& table : kind_tables(history)) {
    out += "\n" + table.heading + "\n" + table_text(table.table, "  ");
    shown.insert(shown.end(), table.marks.begin(), table.marks.end());
  }
  const std::string notes = mark_notes(shown);
  return out + (notes.empty() ? "" : "\n" + notes) + "\n" + ratios_table(history, against);
}
