#include "results/history/record_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "suite/grouping.h"

namespace {

std::string one_decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string size_text(double bytes) {
  const auto whole = static_cast<long long>(bytes);
  if (whole > 0 && whole % (1 << 20) == 0) return grouped(whole >> 20) + " MiB";
  if (whole > 0 && whole % (1 << 10) == 0) return grouped(whole >> 10) + " KiB";
  return grouped(whole) + " bytes";
}

// A count or a size that a record may hold, -1 when absent or beyond any a
// run could give: past 10^15 the rounding to whole numbers below is no longer
// defined.
double number(const nlohmann::ordered_json& measured, const char* key) {
  const auto found = measured.find(key);
  if (found == measured.end() || !found->is_number()) return -1;
  const double value = found->get<double>();
  return std::isfinite(value) && value >= 0 && value <= 1e15 ? value : -1;
}

std::string threads_text(const nlohmann::ordered_json& measured) {
  const double threads = number(measured, "threads");
  if (threads < 0) return "";
  const long long count = std::llround(threads);
  return grouped(count) + (count == 1 ? " thread" : " threads");
}

std::string text(const nlohmann::ordered_json& measured, const char* key) {
  const auto found = measured.find(key);
  return found != measured.end() && found->is_string() ? found->get<std::string>() : "";
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    out += (out.empty() ? "" : ", ") + part;
  }
  return out;
}

}  // namespace

bool per_core(const Record& record) {
  const auto found = record.measured.find("per_core");
  return found != record.measured.end() && found->is_boolean() && found->get<bool>();
}

std::string minute_text(std::time_t at) {
  std::tm parts{};
  char out[32] = "";
  if (gmtime_r(&at, &parts) != nullptr) std::strftime(out, sizeof out, "%Y-%m-%d %H:%M", &parts);
  return out;
}

std::string figure_text(const Record& record) {
  return grouped(std::llround(record.figure)) + " " + record.unit;
}

std::string measured_text(const Record& record) {
  const nlohmann::ordered_json& m = record.measured;
  const std::string figure = text(m, "figure");
  if (!figure.empty() && number(m, "repetitions") >= 0) {
    std::string copies = figure + " of " + grouped(std::llround(number(m, "repetitions"))) + " copies";
    if (number(m, "buffer_bytes") > 0) copies += " of " + size_text(number(m, "buffer_bytes"));
    return joined({copies, threads_text(m)});
  }
  if (number(m, "digits") >= 0) {
    std::string digits = grouped(std::llround(number(m, "digits"))) + " digits";
    if (number(m, "seconds") >= 0) digits += " in " + grouped(std::llround(number(m, "seconds"))) + " s";
    return digits;
  }
  if (per_core(record)) {
    const double each = number(m, "seconds_each");
    return "one processor at a time" + (each >= 0 ? ", " + one_decimal(each) + " s each" : "");
  }
  const std::string seconds = number(m, "seconds") >= 0 ? one_decimal(number(m, "seconds")) + " s" : "";
  return joined({seconds, threads_text(m)});
}

std::string settings_text(const Record& record) {
  const nlohmann::ordered_json& m = record.measured;
  const std::string copy = text(m, "copy");
  const std::string figure = text(m, "figure");
  const std::string digits = number(m, "digits") >= 0 ? grouped(std::llround(number(m, "digits"))) + " digits" : "";
  return joined({record.program, copy.empty() ? "" : copy + " copy", figure.empty() ? "" : figure + " of the copies",
                 threads_text(m), digits, per_core(record) ? "one processor at a time (mean)" : ""});
}

std::string flags_text(const Record& record) {
  std::vector<std::string> names;
  if (record.noisy) names.push_back("noisy");
  if (record.complete == false) names.push_back("incomplete");
  for (const RecordFlag& flag : record.flags)
    if (std::find(names.begin(), names.end(), flag.name) == names.end()) names.push_back(flag.name);
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : "; ") + name;
  return out;
}

std::string memory_text(uint64_t bytes) { return one_decimal(static_cast<double>(bytes) / (1ull << 30)) + " GiB"; }

std::string machine_text(const Machine& machine) {
  const std::string processors =
      machine.processors > 0 ? std::to_string(machine.processors) + (machine.processors == 1 ? " processor" : " processors")
                             : "";
  const std::string description =
      joined({machine.processor, processors, machine.memory_bytes > 0 ? memory_text(machine.memory_bytes) : ""});
  return machine.host.empty() ? description : machine.host + ": " + description;
}

std::vector<std::vector<const Record*>> by_machine(const std::vector<const Record*>& ordered) {
  std::vector<std::vector<const Record*>> groups;
  std::map<std::string, size_t> group_of;
  for (const Record* record : ordered) {
    const auto [found, added] = group_of.emplace(machine_of(*record), groups.size());
    if (added) groups.emplace_back();
    groups[found->second].push_back(record);
  }
  return groups;
}
