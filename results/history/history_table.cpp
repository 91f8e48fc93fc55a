#include "history_table.h"

#include <cstdio>
#include <map>
#include <vector>

#include "record.h"
#include "record_text.h"

namespace {

const char* const noise_note =
    "~ the change lies within the two runs' noise: their ranges of repetitions or per-second rates overlap.\n";

// `marked` is set when the change carries the "~" that the note explains.
std::string change_column(const Record* before, const Record& now, bool& marked) {
  if (now.complete == false) return "";
  if (before == nullptr) return "first";
  const bool within = within_noise(*before, now) == true;
  marked = marked || within;
  return change_text(*before, now) + (within ? " ~" : "  ");
}

std::string spread_column(const Record& record) {
  if (!record.spread) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", 100 * *record.spread);
  return text;
}

// What sets this run apart: its noise, an unfinished run, and a kernel or a
// memory size other than the machine's run before it had.
std::string notes(const Record& record, const Record* machine_before) {
  std::vector<std::string> parts;
  if (record.noisy) parts.push_back("noisy");
  if (record.complete == false) parts.push_back("incomplete");
  if (machine_before != nullptr && machine_before->machine.kernel != record.machine.kernel)
    parts.push_back("kernel " + record.machine.kernel);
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

std::map<const Record*, const Record*> previous_by_record(const std::vector<const Record*>& ordered) {
  const std::vector<const Record*> before = previous_of_kind(ordered);
  std::map<const Record*, const Record*> previous;
  for (size_t i = 0; i < ordered.size(); ++i) previous[ordered[i]] = before[i];
  return previous;
}

}  // namespace

std::string history_table(const History& history) {
  if (history.records.empty()) return "";
  const std::vector<const Record*> ordered = by_time(history);
  const std::map<const Record*, const Record*> previous = previous_by_record(ordered);
  std::string out;
  bool marked = false;
  for (const std::vector<const Record*>& machine : by_machine(ordered)) {
    if (!out.empty()) out += "\n";
    out += machine_heading(*machine.front());
    std::vector<std::vector<std::string>> rows = {
        {"Time (UTC)", "Program", "Measured", "Result", "Change", "Spread", "Notes"}};
    for (size_t i = 0; i < machine.size(); ++i) {
      const Record& record = *machine[i];
      rows.push_back({minute_text(record.time), record.program, measured_text(record), figure_text(record),
                      change_column(previous.at(&record), record, marked), spread_column(record),
                      notes(record, i > 0 ? machine[i - 1] : nullptr)});
    }
    out += columns(rows, {false, false, false, true, true, true, false}, "  ");
  }
  return marked ? out + "\n" + noise_note : out;
}

std::string since_table(const History& history, std::time_t since) {
  const std::vector<const Record*> ordered = by_time(history);
  const std::map<const Record*, const Record*> previous = previous_by_record(ordered);
  std::vector<const Record*> recent;
  for (const Record* record : ordered)
    if (record->time >= since) recent.push_back(record);
  const std::string when = minute_text(since) + iso8601_utc(since).substr(16, 3) + " UTC";
  if (recent.empty()) return "Nothing recorded since " + when + ".\n";
  bool marked = false;
  std::string out = "Recorded since " + when + ", beside the previous run of the same kind on the same machine:\n";
  for (const std::vector<const Record*>& machine : by_machine(recent)) {
    out += "\n" + machine_heading(*machine.front());
    std::vector<std::vector<std::string>> rows = {
        {"Program", "Measured", "This run", "Previous run", "Previous at", "Change", "Notes"}};
    for (const Record* record : machine) {
      const Record* before = previous.at(record);
      rows.push_back({record->program, measured_text(*record), figure_text(*record),
                      before == nullptr ? "none" : figure_text(*before),
                      before == nullptr ? "" : minute_text(before->time),
                      before == nullptr ? "" : change_column(before, *record, marked), notes(*record, nullptr)});
    }
    out += columns(rows, {false, false, true, true, false, true, false}, "  ");
  }
  return marked ? out + "\n" + noise_note : out;
}
