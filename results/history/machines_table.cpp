#include "results/history/machines_table.h"

#include <algorithm>
#include <tuple>

#include "results/history/comparison.h"
#include "results/history/history_table.h"
#include "results/history/record_text.h"

History gathered(const std::vector<History>& histories) {
  History all;
  std::vector<std::pair<std::string, const Record*>> keyed;  // the record's text, for order and copies
  for (const History& history : histories) {
    all.corrupt_lines += history.corrupt_lines;
    for (const Record& record : history.records) keyed.emplace_back(record.json.dump(), &record);
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return std::tie(a.second->time, a.first) < std::tie(b.second->time, b.first);
  });
  keyed.erase(std::unique(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              keyed.end());
  for (const auto& [text, record] : keyed) all.records.push_back(*record);
  return all;
}

std::map<std::string, std::string> machine_names(const History& history) {
  std::map<std::string, const Machine*> machines;  // by machine_of
  std::map<std::string, int> hosts;
  for (const Record& record : history.records)
    if (machines.emplace(machine_of(record), &record.machine).second) ++hosts[record.machine.host];
  std::map<std::string, std::string> names;
  for (const auto& [key, machine] : machines) {
    std::string name = machine->host.empty() ? machine->processor : machine->host;
    if (hosts[machine->host] > 1)
      name += machine->id.empty() ? " (" + machine->processor + ")" : " (id " + machine->id.substr(0, 8) + ")";
    names[key] = name;
  }
  return names;
}

std::vector<MachineLine> machine_lines(const History& history) {
  const std::map<std::string, std::string> names = machine_names(history);
  std::map<std::string, const Record*> latest;
  for (const Record* record : by_time(history)) latest[machine_of(*record)] = record;
  std::vector<MachineLine> lines;
  for (const auto& [key, record] : latest) {
    Machine described = record->machine;
    described.host.clear();
    std::string description = machine_text(described);
    if (!record->machine.kernel.empty()) description += ", kernel " + record->machine.kernel;
    lines.push_back({names.at(key), description, record});
  }
  std::sort(lines.begin(), lines.end(), [](const MachineLine& a, const MachineLine& b) {
    return std::tie(a.name, a.description) < std::tie(b.name, b.description);
  });
  return lines;
}

std::vector<KindTable> kind_tables(const History& history) {
  const std::map<std::string, std::string> names = machine_names(history);
  const std::vector<const Record*> ordered = by_time(history);
  const std::vector<Comparison> compared = compare_runs(ordered);
  // The latest run of each kind on each machine, with its comparison.
  std::map<std::string, std::map<std::string, std::pair<const Record*, const Comparison*>>> latest;  // kind, machine
  std::map<std::string, std::vector<const Record*>> runs_of;
  for (size_t i = 0; i < ordered.size(); ++i) {
    latest[kind_of(*ordered[i])][machine_of(*ordered[i])] = {ordered[i], &compared[i]};
    runs_of[kind_of(*ordered[i])].push_back(ordered[i]);
  }
  std::vector<KindTable> tables;
  for (const auto& [kind, machines] : latest) {
    KindTable table;
    table.records = runs_of[kind];
    for (const auto& [machine, run] : machines) {
      const auto [record, comparison] = run;
      std::string notes = flags_text(*record);
      for (const std::string& note : comparison->notes) notes += (notes.empty() ? "" : "; ") + note;
      table.rows.push_back({names.at(machine), minute_text(record->time), measured_text(*record),
                            figure_text(*record), comparison->change, spread_text(*record), notes});
    }
    std::sort(table.rows.begin(), table.rows.end());
    table.rows.insert(table.rows.begin(), {"Machine", "Time (UTC)", "Measured", "Result", "Change", "Spread", "Notes"});
    const Record& any = *machines.begin()->second.first;
    table.heading = settings_text(any) + (any.unit.empty() ? "" : " (" + any.unit + ")");
    tables.push_back(std::move(table));
  }
  std::stable_sort(tables.begin(), tables.end(), [](const KindTable& a, const KindTable& b) {
    return std::tie(a.heading, a.rows) < std::tie(b.heading, b.rows);
  });
  return tables;
}

std::string machines_table(const History& history) {
  if (history.records.empty()) return "";
  std::vector<std::vector<std::string>> machine_rows;
  for (const MachineLine& line : machine_lines(history)) machine_rows.push_back({line.name, line.description});
  std::string out = "Machines\n" + columns(machine_rows, {}, "  ");
  for (const KindTable& table : kind_tables(history))
    out += "\n" + table.heading + "\n" + columns(table.rows, {false, false, false, true, true, true, false}, "  ");
  return out + mark_legend(out);
}
