#include "results/history/history_table.h"

#include <cstdio>
#include <map>
#include <vector>

#include "results/history/comparison.h"
#include "results/history/record_text.h"
#include "results/record/record.h"

namespace {

// What the marks after a change mean; each is told under a table that shows it.
const char* const beyond_noise_note =
    "faster, slower: beyond both runs' noise, their ranges of repetitions or per-second rates apart.\n";
const char* const mark_notes[][2] = {
    {" ~", "~ the change lies within the two runs' noise: their ranges of repetitions or per-second rates overlap.\n"},
    {" faster", beyond_noise_note},
    {" slower", beyond_noise_note},
    {" ?", "? no noise estimate: a run with a single repetition or per-second rate has no range to judge by.\n"},
    {"not compared", "not compared: the runs' conditions differ (the notes say how) or a run was disturbed.\n"},
};

}  // namespace

std::string mark_legend(const std::string& table) {
  std::string legend;
  for (const auto& [mark, note] : mark_notes) {
    // A mark ends its cell: the column gap or the line end follows it.
    const bool shown = table.find(std::string(mark) + "  ") != std::string::npos ||
                       table.find(std::string(mark) + "\n") != std::string::npos;
    if (shown && legend.find(note) == std::string::npos) legend += note;
  }
  return legend.empty() ? "" : "\n" + legend;
}

namespace {

// What sets this run apart: its flags with their reasons, an unfinished run,
// why it is not compared, and a memory size other than the machine's run
// before it had. A virtual machine is told beside a change, where it matters:
// the host's load is unseen. Records older than the conditions say so.
std::string notes(const Record& record, const Record* machine_before, const Comparison& comparison) {
  std::vector<std::string> parts;
  if (!record.conditions) {
    if (record.noisy) parts.push_back("noisy");
    parts.push_back("conditions unknown");
  }
  for (const RecordFlag& flag : record.flags)
    if (shown_in_notes(flag) && (flag.name != "virtual machine" || comparison.before != nullptr))
      parts.push_back(flag.reason.empty() ? flag.name : flag.reason);
  if (unfinished(record)) parts.push_back("incomplete");
  parts.insert(parts.end(), comparison.notes.begin(), comparison.notes.end());
  if (machine_before != nullptr &&
      memory_text(machine_before->machine.memory_bytes) != memory_text(record.machine.memory_bytes))
    parts.push_back("memory " + memory_text(record.machine.memory_bytes));
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : "; ") + part;
  return out;
}

std::string machine_heading(const Record& first) {
  std::string heading = "Machine " + machine_text(first.machine);
  if (!first.machine.kernel.empty()) heading += ", kernel " + first.machine.kernel;
  return heading + "\n";
}

std::map<const Record*, Comparison> comparison_by_record(const std::vector<const Record*>& ordered) {
  const std::vector<Comparison> comparisons = compare_runs(ordered);
  std::map<const Record*, Comparison> by_record;
  for (size_t i = 0; i < ordered.size(); ++i) by_record[ordered[i]] = comparisons[i];
  return by_record;
}

}  // namespace

std::string history_table(const History& history) {
  if (history.records.empty()) return "";
  const std::vector<const Record*> ordered = by_time(history);
  const std::map<const Record*, Comparison> comparison = comparison_by_record(ordered);
  std::string out;
  for (const std::vector<const Record*>& machine : by_machine(ordered)) {
    if (!out.empty()) out += "\n";
    out += machine_heading(*machine.front());
    std::vector<std::vector<std::string>> rows = {
        {"Time (UTC)", "Program", "Measured", "Result", "Change", "Spread", "Notes"}};
    for (size_t i = 0; i < machine.size(); ++i) {
      const Record& record = *machine[i];
      const Comparison& c = comparison.at(&record);
      rows.push_back({minute_text(record.time), record.program, measured_text(record), figure_text(record), c.change,
                      spread_text(record), notes(record, i > 0 ? machine[i - 1] : nullptr, c)});
    }
    out += columns(rows, {false, false, false, true, true, true, false}, "  ");
  }
  return out + mark_legend(out);
}

std::string since_table(const History& history, std::time_t since) {
  const std::vector<const Record*> ordered = by_time(history);
  const std::map<const Record*, Comparison> comparison = comparison_by_record(ordered);
  std::vector<const Record*> recent;
  for (const Record* record : ordered)
    if (record->time >= since) recent.push_back(record);
  const std::string when = minute_text(since) + iso8601_utc(since).substr(16, 3) + " UTC";
  if (recent.empty()) return "Nothing recorded since " + when + ".\n";
  std::string out = "Recorded since " + when +
                    ", beside the latest earlier run of the same kind on the same machine and conditions:\n";
  for (const std::vector<const Record*>& machine : by_machine(recent)) {
    out += "\n" + machine_heading(*machine.front());
    std::vector<std::vector<std::string>> rows = {
        {"Program", "Measured", "This run", "Previous run", "Previous at", "Change", "Notes"}};
    for (const Record* record : machine) {
      const Comparison& c = comparison.at(record);
      const Record* before = c.before != nullptr ? c.before : c.latest;
      rows.push_back({record->program, measured_text(*record), figure_text(*record),
                      before == nullptr ? "none" : figure_text(*before),
                      before == nullptr ? "" : minute_text(before->time),
                      c.change == "first" ? "" : c.change, notes(*record, nullptr, c)});
    }
    out += columns(rows, {false, false, true, true, false, true, false}, "  ");
  }
  return out + mark_legend(out);
}
