/*
 * Turns the history into plain-text tables, one block per machine under a heading naming the
 * machine and its kernel. history_table lists every run, while since_table lists only runs at or
 * after a given time. Both sort the records with by_time and run compare_runs once over all of
 * them. Each row then finds its Comparison by the record's address. Every row's Mark is gathered
 * so the closing legend explains only the marks that were shown.
 */
#include "results/history/history_table.h"

#include <cstdio>
#include <map>
#include <vector>

#include "results/history/comparison.h"
#include "results/history/energy_text.h"
#include "results/history/figure_interval.h"
#include "results/history/record_text.h"
#include "results/history/table.h"
#include "results/record/record.h"

namespace {

// What sets this run apart: its flags with their reasons, an unfinished run,
// why it is not compared, and a memory size other than the machine's run
// before it had. A virtual machine is told beside a change, where it matters:
// the host's load is unseen. Records older than the conditions say so.
std::string notes(const Record& record, const Record* machine_before, const Comparison& comparison) {
  // Parts go in a fixed order: missing conditions, flags, incomplete, the comparison's notes and
  // causes, then a memory change.
  std::vector<std::string> parts;
  // A run is reported "noisy" here only when it has no conditions, and that comes before
  // "conditions unknown".
  if (!record.conditions) {
    if (record.noisy) parts.push_back("noisy");
    parts.push_back("conditions unknown");
  }
  // A flag's reason is used in place of its name when it has one; the virtual machine flag is
  // listed only when the run has a run to be compared with.
  for (const RecordFlag& flag : record.flags)
    if (shown_in_notes(flag) && (flag.name != "virtual machine" || comparison.before != nullptr))
      parts.push_back(flag.reason.empty() ? flag.name : flag.reason);
  if (unfinished(record)) parts.push_back("incomplete");
  parts.insert(parts.end(), comparison.notes.begin(), comparison.notes.end());
  parts.insert(parts.end(), comparison.causes.begin(), comparison.causes.end());
  // Sizes are compared by their text, so two sizes that print alike give no note; machine_before
  // is null for a machine's first row and throughout since_table.
  if (machine_before != nullptr &&
      memory_text(machine_before->machine.memory_bytes) != memory_text(record.machine.memory_bytes))
    parts.push_back("memory " + memory_text(record.machine.memory_bytes));
  std::string out;
  // For example, {"noisy", "conditions unknown"} joins to "noisy; conditions unknown".
  for (const std::string& part : parts) out += (out.empty() ? "" : "; ") + part;
  return out;
}

// The notes of the marks shown, after a blank line; "" when none needs one.
std::string legend(const std::vector<Mark>& shown) {
  const std::string notes = mark_notes(shown);
  return notes.empty() ? "" : "\n" + notes;
}

std::string machine_heading(const Record& first) {
  std::string heading = "Machine " + machine_text(first.machine);
  // The kernel is added only when the record names one.
  if (!first.machine.kernel.empty()) heading += ", kernel " + first.machine.kernel;
  return heading + "\n";
}

std::map<const Record*, Comparison> comparison_by_record(const std::vector<const Record*>& ordered) {
  // compare_runs returns one Comparison per input record, in the same order, which is what the
  // index pairing below needs.
  const std::vector<Comparison> comparisons = compare_runs(ordered);
  std::map<const Record*, Comparison> by_record;
  for (size_t i = 0; i < ordered.size(); ++i) by_record[ordered[i]] = comparisons[i];
  return by_record;
}

}  // namespace

std::string history_table(const History& history) {
  // An empty history gives "" before any sorting or comparing takes place.
  if (history.records.empty()) return "";
  const std::vector<const Record*> ordered = by_time(history);
  const std::map<const Record*, Comparison> comparison = comparison_by_record(ordered);
  std::string out;
  std::vector<Mark> shown;
  for (const std::vector<const Record*>& machine : by_machine(ordered)) {
    if (!out.empty()) out += "\n";
    out += machine_heading(*machine.front());
    Table runs{{{"Time (UTC)"}, {"Program"}, {"Measured"}, {"Result", Align::right}, {"Change", Align::right},
                {"Interval", Align::right}, {"Energy"}, {"Notes"}},
               {}};
    for (size_t i = 0; i < machine.size(); ++i) {
      const Record& record = *machine[i];
      // at() cannot miss here, because every record in `ordered` has an entry in the map.
      const Comparison& c = comparison.at(&record);
      shown.push_back(c.mark);
      // The cells follow the column order above, and each row's memory note is against the row
      // before it in the same machine.
      runs.rows.push_back({minute_text(record.time), record.program, measured_text(record), figure_text(record),
                           comparison_text(c), figure_interval_text(record), energy_text(record),
                           notes(record, i > 0 ? machine[i - 1] : nullptr, c)});
    }
    // Column 6 is Energy, the column handed to without_empty_column.
    out += table_text(without_empty_column(runs, 6), "  ");
  }
  return out + legend(shown);
}

std::string since_table(const History& history, std::time_t since) {
  const std::vector<const Record*> ordered = by_time(history);
  // Comparisons are made over all records, not just the recent ones, so a recent run can be set
  // beside one from before `since`.
  const std::map<const Record*, Comparison> comparison = comparison_by_record(ordered);
  std::vector<const Record*> recent;
  for (const Record* record : ordered)
    if (record->time >= since) recent.push_back(record);
  // Characters 16 to 18 of an ISO 8601 UTC time are the colon and the seconds, so the heading
  // shows the time to the second.
  const std::string when = minute_text(since) + iso8601_utc(since).substr(16, 3) + " UTC";
  if (recent.empty()) return "Nothing recorded since " + when + ".\n";
  std::string out = "Recorded since " + when +
                    ", beside the latest earlier run of the same kind on the same machine and conditions:\n";
  std::vector<Mark> shown;
  for (const std::vector<const Record*>& machine : by_machine(recent)) {
    out += "\n" + machine_heading(*machine.front());
    Table runs{{{"Program"}, {"Measured"}, {"This run", Align::right}, {"Interval", Align::right},
                {"Previous run", Align::right}, {"Previous at"}, {"Change", Align::right}, {"Energy"}, {"Notes"}},
               {}};
    for (const Record* record : machine) {
      const Comparison& c = comparison.at(record);
      // When there is no comparable earlier run, the row shows the latest run of its kind instead,
      // as its "previous" figure and time.
      const Record* before = c.before != nullptr ? c.before : c.latest;
      shown.push_back(c.mark);
      runs.rows.push_back({record->program, measured_text(*record), figure_text(*record),
                           figure_interval_text(*record), before == nullptr ? "none" : figure_text(*before),
                           before == nullptr ? "" : minute_text(before->time),
                           c.mark == Mark::first ? "" : comparison_text(c), energy_text(*record),
                           notes(*record, nullptr, c)});
    }
    // Here Energy is column 7, the index passed to without_empty_column.
    out += table_text(without_empty_column(runs, 7), "  ");
  }
  return out + legend(shown);
}
