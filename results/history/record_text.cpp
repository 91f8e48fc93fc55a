/*
 * Turns a record's parts into the short texts the history views show: its figure, settings, what
 * was measured, its flags and its machine, and groups records by machine. Small helpers build
 * pieces such as one-decimal numbers, binary sizes and thread counts. The public functions join
 * those pieces with ", " through joined, which skips empty pieces, so a setting the record lacks
 * leaves no stray separator. Thousands separators come from grouped.
 */
#include "results/history/record_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "suite/grouping.h"
#include "suite/median_interval.h"

namespace {

std::string one_decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string size_text(double bytes) {
  const auto whole = static_cast<long long>(bytes);
  // The size is truncated to whole bytes. MiB is used only for an exact multiple of 2^20 and KiB
  // only for an exact multiple of 2^10, so 3,072 gives "3 KiB" and 1,536 gives "1,536 bytes". Zero
  // or less always falls through to bytes.
  if (whole > 0 && whole % (1 << 20) == 0) return grouped(whole >> 20) + " MiB";
  if (whole > 0 && whole % (1 << 10) == 0) return grouped(whole >> 10) + " KiB";
  return grouped(whole) + " bytes";
}

std::string threads_text(const std::optional<int>& threads) {
  if (!threads) return "";
  // Only a count of exactly 1 takes the singular.
  return grouped(*threads) + (*threads == 1 ? " thread" : " threads");
}

std::string count_text(uint64_t count) { return grouped(static_cast<long long>(count)); }

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    // Empty parts are skipped, so ", " only ever stands between two non-empty parts, and all-empty
    // input gives "".
    if (part.empty()) continue;
    out += (out.empty() ? "" : ", ") + part;
  }
  return out;
}

}  // namespace

bool shown_in_notes(const RecordFlag& flag) {
  return flag.name != no_interval_text && flag.name != "no noise estimate";
}

std::string minute_text(std::time_t at) {
  std::tm parts{};
  char out[32] = "";
  // If gmtime_r fails, the buffer keeps its initial "" and the empty text is returned.
  if (gmtime_r(&at, &parts) != nullptr) std::strftime(out, sizeof out, "%Y-%m-%d %H:%M", &parts);
  return out;
}

std::string figure_text(const Record& record) {
  // llround rounds halves away from zero, so 21,529.5 shows as "21,530".
  return grouped(std::llround(record.figure)) + " " + record.unit;
}

std::string measured_text(const Record& record) {
  if (const auto* m = std::get_if<BandwidthSettings>(&record.settings)) {
    // Without both the figure's name and the repetition count, only the thread count is shown.
    if (m->figure.empty() || !m->repetitions) return threads_text(m->threads);
    std::string copies = m->figure + " of " + grouped(*m->repetitions) + " copies";
    // The buffer size is added only when it is known and positive.
    if (m->buffer_bytes && *m->buffer_bytes > 0) copies += " of " + size_text(static_cast<double>(*m->buffer_bytes));
    return joined({copies, threads_text(m->threads)});
  }
  if (const auto* m = std::get_if<PiDigitsSettings>(&record.settings)) {
    if (!m->digits) return threads_text(m->threads);
    std::string digits = count_text(*m->digits) + " digits";
    // The seconds are rounded to a whole number.
    if (m->seconds) digits += " in " + grouped(std::llround(*m->seconds)) + " s";
    return digits;
  }
  if (const auto* m = std::get_if<PerCoreSettings>(&record.settings))
    return "one processor at a time" + (m->seconds_each ? ", " + one_decimal(*m->seconds_each) + " s each" : "");
  if (const auto* m = std::get_if<FactorizationSettings>(&record.settings))
    return joined({m->seconds ? one_decimal(*m->seconds) + " s" : "", threads_text(m->threads)});
  // OtherSettings, or any alternative not handled above, gives "".
  return "";
}

std::string thread_setting_text(const Record& record) {
  // Other settings and per-core runs have no thread setting to show.
  if (std::holds_alternative<OtherSettings>(record.settings) || per_core(record)) return "";
  const ThreadSetting threads = thread_setting(record.settings);
  if (threads.per_processor) return "one thread per processor";
  // A single thread is the plain case and shows nothing, so headings of one-thread runs stay
  // short.
  return threads.count == 1 ? "" : threads_text(threads.count);
}

std::string settings_text(const Record& record) {
  const auto* bandwidth = std::get_if<BandwidthSettings>(&record.settings);
  const auto* pi = std::get_if<PiDigitsSettings>(&record.settings);
  const std::string copy = bandwidth != nullptr && !bandwidth->copy.empty() ? bandwidth->copy + " copy" : "";
  const std::string figure =
      bandwidth != nullptr && !bandwidth->figure.empty() ? bandwidth->figure + " of the copies" : "";
  const std::string digits = pi != nullptr && pi->digits ? count_text(*pi->digits) + " digits" : "";
  // The parts keep this fixed order, and absent ones drop out through joined.
  return joined({record.program, copy, figure, thread_setting_text(record), digits,
                 per_core(record) ? "one processor at a time (mean)" : ""});
}

std::string flags_text(const Record& record) {
  std::vector<std::string> names;
  if (record.noisy) names.push_back("noisy");
  // A flag whose name is already in the list is not added again, whether it came from noisy, from
  // incomplete or from an earlier flag.
  if (unfinished(record)) names.push_back("incomplete");
  for (const RecordFlag& flag : record.flags)
    if (shown_in_notes(flag) && std::find(names.begin(), names.end(), flag.name) == names.end())
      names.push_back(flag.name);
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : "; ") + name;
  return out;
}

// The divisor is 2^30, so 16,750,372,454 bytes gives "15.6 GiB".
std::string memory_text(uint64_t bytes) { return one_decimal(static_cast<double>(bytes) / (1ull << 30)) + " GiB"; }

std::string machine_text(const Machine& machine) {
  const std::string processors =
      machine.processors > 0 ? std::to_string(machine.processors) + (machine.processors == 1 ? " processor" : " processors")
                             : "";
  const std::string description =
      joined({machine.processor, processors, machine.memory_bytes > 0 ? memory_text(machine.memory_bytes) : ""});
  // The host and ": " are prefixed only when the host is known.
  return machine.host.empty() ? description : machine.host + ": " + description;
}

std::vector<std::vector<const Record*>> by_machine(const std::vector<const Record*>& ordered) {
  std::vector<std::vector<const Record*>> groups;
  std::map<std::string, size_t> group_of;
  for (const Record* record : ordered) {
    // emplace inserts a machine only the first time it is seen, and then opens a new group.
    // Afterwards found points at that machine's existing group index, so groups follow first
    // appearance and each group keeps the input order.
    const auto [found, added] = group_of.emplace(machine_of(*record), groups.size());
    if (added) groups.emplace_back();
    groups[found->second].push_back(record);
  }
  return groups;
}
