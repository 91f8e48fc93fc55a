/*
 * Compares machines against a chosen baseline. choose_baseline turns a user's name into a
 * machine_of key, or into an error that lists every machine. compare_machines keeps one figure per
 * machine for each kind_of, divides it by the baseline's figure, and folds each machine's shared
 * ratios into a geometric mean. The text functions below render a MachineComparison and look
 * machines up through machine_names, so they need the History that the comparison was built from.
 */
#include "results/history/machine_ratios.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "results/history/comparison.h"
#include "results/history/machines_table.h"
#include "results/history/record_text.h"
#include "results/history/table.h"

namespace {

// True only for a name of at least 8 characters, all of them hex digits, so a shorter or mixed
// name can match only by host.
bool hex_prefix(const std::string& text) {
  return text.size() >= 8 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Lowercases byte by byte, so an id prefix typed in either case compares equal.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

BaselineChoice choose_baseline(const History& history, const std::string& name) {
  std::map<std::string, const Machine*> machines;  // by machine_of
  for (const Record& record : history.records) machines.emplace(machine_of(record), &record.machine);
  std::vector<std::string> fits;
  for (const auto& [key, machine] : machines) {
    // The id test ignores case and checks a prefix: rfind at position 0 succeeds only where the id
    // starts with the name.
    const bool by_id = hex_prefix(name) && lower(machine->id).rfind(lower(name), 0) == 0;
    if (machine->host == name || by_id) fits.push_back(key);
  }
  // No fit and several fits both fall through to the error, which lists every machine by short
  // name and id so the user can give the host or a longer prefix.
  if (fits.size() == 1) return {fits.front(), ""};
  const std::map<std::string, std::string> names = machine_names(history);
  std::string listed;
  for (const auto& [key, machine] : machines)
    listed += "\n  " + names.at(key) + (machine->id.empty() ? " (no id)" : ", id " + machine->id);
  return {"", (fits.empty() ? "no machine is called " : "several machines are called ") + name +
                  "; name one by its host name or by 8 or more leading digits of its id:" + listed};
}

MachineComparison compare_machines(const History& history, const std::string& baseline) {
  MachineComparison out;
  out.baseline = baseline;
  const std::map<std::string, std::string> names = machine_names(history);
  // The figure of each machine in each kind: the latest undisturbed complete
  // run wins over any disturbed or unfinished one, a later run over an earlier.
  std::map<std::string, std::map<std::string, MachineFigure>> chosen;  // kind, machine
  for (const Record* record : by_time(history)) {
    // A run that is disturbed or unfinished is marked disturbed, and the ratio stays empty until
    // the baseline's figure is known.
    MachineFigure candidate{machine_of(*record), record, disturbed(*record) || unfinished(*record), std::nullopt};
    auto [slot, fresh] = chosen[kind_of(*record)].emplace(candidate.machine, candidate);
    // Records come in time order, so a later run replaces the kept one unless it is disturbed and
    // the kept one is not: clean, clean, disturbed keeps the second clean run, and disturbed,
    // disturbed keeps the last.
    if (!fresh && (!candidate.disturbed || slot->second.disturbed)) slot->second = candidate;
  }
  for (auto& [kind, machines] : chosen) {
    FigureMachines figure;
    figure.kind = kind;
    // Every run in this map has the same kind_of, so the first one gives the heading.
    const Record& any = *machines.begin()->second.run;
    figure.heading = settings_text(any) + (any.unit.empty() ? "" : " (" + any.unit + ")");
    const auto base = machines.find(baseline);
    for (auto& [machine, entry] : machines) {
      // Ratios exist only where the baseline ran this kind with a positive figure: 1210 against
      // the baseline's 1000 gives 1.21, and the baseline's own entry gets 1.
      if (base != machines.end() && base->second.run->figure > 0) entry.ratio = entry.run->figure / base->second.run->figure;
      figure.machines.push_back(entry);
    }
    std::sort(figure.machines.begin(), figure.machines.end(), [&](const MachineFigure& a, const MachineFigure& b) {
      return names.at(a.machine) < names.at(b.machine);
    });
    for (const MachineFigure& entry : figure.machines)
      if (entry.machine == baseline) figure.baseline = &entry;
    out.figures.push_back(std::move(figure));
  }
  std::stable_sort(out.figures.begin(), out.figures.end(),
                   [](const FigureMachines& a, const FigureMachines& b) { return a.heading < b.heading; });
  // The baseline pointers point into vectors that no longer move.
  for (FigureMachines& figure : out.figures) {
    // Cleared first, so a kind the baseline never ran ends with nullptr and keeps no pointer left
    // over from the first loop.
    figure.baseline = nullptr;
    for (const MachineFigure& entry : figure.machines)
      if (entry.machine == baseline) figure.baseline = &entry;
  }

  std::map<std::string, std::vector<const MachineFigure*>> shared;  // machine: its figures beside the baseline's
  std::set<std::string> all_processor_programs;  // program, machine: a figure of all processors shared
  // A program counts as shared in its all-processors form when any of its figures on that machine
  // that is not per-core has a ratio.
  for (const FigureMachines& figure : out.figures)
    for (const MachineFigure& entry : figure.machines)
      if (entry.ratio && !per_core(*entry.run)) all_processor_programs.insert(entry.run->program + "\n" + entry.machine);
  for (const FigureMachines& figure : out.figures)
    for (const MachineFigure& entry : figure.machines) {
      if (!entry.ratio || entry.machine == baseline) continue;
      // Drops a per-core figure whose program already has a shared all-processors figure on this
      // machine, so the program is not counted twice in the mean.
      if (per_core(*entry.run) && all_processor_programs.count(entry.run->program + "\n" + entry.machine) > 0) continue;
      shared[entry.machine].push_back(&entry);
    }
  std::set<std::string> machines;
  // Walks every machine in the history, so a machine without a shared figure still gets a line:
  // shared[machine] then inserts an empty list, and figures stays 0.
  for (const Record& record : history.records) machines.insert(machine_of(record));
  for (const std::string& machine : machines) {
    if (machine == baseline) continue;
    OverallRatio overall;
    overall.machine = machine;
    const std::vector<const MachineFigure*>& figures = shared[machine];
    overall.figures = figures.size();
    if (!figures.empty()) {
      double log_sum = 0;
      overall.lowest = overall.highest = *figures.front()->ratio;
      for (const MachineFigure* entry : figures) {
        log_sum += std::log(*entry->ratio);
        overall.lowest = std::min(overall.lowest, *entry->ratio);
        overall.highest = std::max(overall.highest, *entry->ratio);
        overall.older_records |= !entry->run->conditions;
      }
      // The mean of the logs is exponentiated: ratios 2 and 0.5 give logs that sum to 0, and so a
      // mean of 1.
      overall.geometric_mean = std::exp(log_sum / static_cast<double>(figures.size()));
    }
    out.overall.push_back(overall);
  }
  std::sort(out.overall.begin(), out.overall.end(), [&](const OverallRatio& a, const OverallRatio& b) {
    return names.at(a.machine) < names.at(b.machine);
  });
  return out;
}

std::string ratio_text(double ratio) {
  char text[48];
  // Two decimals and the × sign: 1.214 prints "1.21×".
  std::snprintf(text, sizeof text, "%.2f×", ratio);
  return text;
}

std::string figure_ratio_text(const MachineFigure& figure) {
  if (!figure.ratio) return "";
  return ratio_text(*figure.ratio) + (figure.run->conditions ? "" : " (older version)");
}

std::string overall_text(const OverallRatio& overall) {
  // The text has three forms, by count: no shared figure, one shared figure, or the mean with its
  // lowest and highest ratios.
  if (overall.figures == 0) return "shares no figure with the baseline";
  std::string text = ratio_text(overall.geometric_mean) + " the baseline";
  if (overall.figures == 1) return text + " in its one shared figure";
  return text + ", the geometric mean of " + std::to_string(overall.figures) + " figures (lowest " +
         ratio_text(overall.lowest) + ", highest " + ratio_text(overall.highest) + ")";
}

std::string figure_notes(const MachineFigure& figure) {
  // Flags appear only for a disturbed figure; the older-version note is joined to them with "; "
  // when both apply.
  std::string notes = figure.disturbed ? flags_text(*figure.run) : "";
  if (!figure.run->conditions) notes += (notes.empty() ? "" : "; ") + std::string("conditions not recorded (an older version)");
  return notes;
}

std::string baseline_text(const History& history, const MachineComparison& comparison) {
  const std::map<std::string, std::string> names = machine_names(history);
  return "Against the baseline, " + names.at(comparison.baseline) +
         ": each machine's latest run that nothing disturbed, else its latest, flagged.";
}

std::string ratios_table(const History& history, const MachineComparison& comparison) {
  const std::map<std::string, std::string> names = machine_names(history);
  std::string out = baseline_text(history, comparison) + "\n";
  for (const FigureMachines& figure : comparison.figures) {
    Table table{{{}, {"", Align::right}, {"", Align::right}, {}}, {}};
    for (const MachineFigure& entry : figure.machines)
      table.rows.push_back({names.at(entry.machine), figure_text(*entry.run),
                            figure_ratio_text(entry), figure_notes(entry)});
    out += "  " + figure.heading + (figure.baseline == nullptr ? ", which the baseline did not run" : "") + "\n" +
           table_text(table, "    ");
  }
  Table overall{{{}, {}}, {}};
  for (const OverallRatio& line : comparison.overall)
    overall.rows.push_back({names.at(line.machine), overall_text(line)});
  // The overall table is left out when the history holds no machine besides the baseline.
  if (!overall.rows.empty()) out += "Overall against " + names.at(comparison.baseline) + "\n" + table_text(overall, "  ");
  return out;
}
