/*
 * Gathers the conditions a measurement starts under by reading root/proc and root/sys. Each probe
 * stands apart, so a missing file empties only its own field. read_start_conditions calls the
 * helpers in turn: cpufreq_values and core_types fold per-processor values into sorted, distinct
 * lists through std::set. cpuinfo_field and has_flag share one read of /proc/cpuinfo, and
 * read_power_source walks the power supplies.
 */
#include "results/conditions/start_conditions.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "results/conditions/kernel_files.h"

namespace {

using Path = std::filesystem::path;

// Each processor's value of one cpufreq file, each value once; nothing when
// no measuring processor has the file.
std::optional<std::vector<std::string>> cpufreq_values(const Path& root, const std::vector<int>& processors,
                                                       const char* file) {
  // The set both drops duplicates and sorts: governors performance, powersave, performance become
  // [performance, powersave].
  std::set<std::string> values;
  for (const int processor : processors)
    if (const auto value = read_line(processor_folder(root, processor) / "cpufreq" / file)) values.insert(*value);
  if (values.empty()) return std::nullopt;
  return std::vector<std::string>(values.begin(), values.end());
}

// The value of `key` in /proc/cpuinfo's first processor entry.
std::optional<std::string> cpuinfo_field(const std::string& cpuinfo, const std::string& key) {
  // Only the first processor's block is scanned, since a blank line stops the loop; a key absent
  // there gives nothing even if later blocks have it.
  std::istringstream lines(cpuinfo);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) break;  // the first entry ends at a blank line
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    // Trims spaces and tabs before the colon, as in "flags\t\t: ..."; a name made only of blanks
    // becomes empty because npos + 1 wraps to 0.
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name != key) continue;
    // A colon followed by nothing but blanks gives nothing rather than an empty string.
    const size_t value = line.find_first_not_of(" \t", colon + 1);
    if (value == std::string::npos) return std::nullopt;
    return line.substr(value);
  }
  return std::nullopt;
}

bool has_flag(const std::string& flags, const std::string& flag) {
  // Splitting on whitespace makes a flag match only as a whole word, never inside a longer flag.
  std::istringstream words(flags);
  for (std::string word; words >> word;)
    if (word == flag) return true;
  return false;
}

// Joins vendor and product with a space when both are read, and otherwise returns whichever one
// was read.
std::optional<std::string> dmi_product(const Path& root) {
  const Path id = root / "sys/class/dmi/id";
  const auto vendor = read_line(id / "sys_vendor");
  const auto product = read_line(id / "product_name");
  if (!vendor && !product) return std::nullopt;
  if (!vendor) return product;
  if (!product) return vendor;
  return *vendor + " " + *product;
}

// Hybrid parts list each core type's processors in /sys/devices/cpu_<type>/cpus.
std::optional<std::vector<std::string>> core_types(const Path& root, const std::vector<int>& processors) {
  std::set<std::string> types;
  for (const Path& type : entries(root / "sys/devices", "cpu_")) {
    // Folders whose cpus file is missing or empty are skipped, and a malformed list parses to
    // nothing and adds no type.
    const auto list = read_line(type / "cpus");
    if (!list) continue;
    const std::vector<int> members = parse_processor_list(*list);
    for (const int processor : processors)
      if (std::find(members.begin(), members.end(), processor) != members.end())
        types.insert(type.filename().string().substr(4));
  }
  if (types.empty()) return std::nullopt;
  return std::vector<std::string>(types.begin(), types.end());
}

}  // namespace

std::optional<std::string> read_power_source(const Path& root) {
  bool adapter = false, battery = false, discharging = false;
  // An empty prefix lists every supply. Supplies without a type, or scoped to a device, are
  // skipped. Any adapter whose online value is 1 ends the search with "mains", whatever was seen
  // before it.
  for (const Path& supply : entries(root / "sys/class/power_supply", "")) {
    const auto type = read_line(supply / "type");
    if (!type || read_line(supply / "scope") == std::optional<std::string>("Device")) continue;
    if (*type == "Mains" || *type == "USB" || *type == "Wireless") {
      if (read_integer(supply / "online") == 1) return "mains";
      adapter = true;
    } else if (*type == "Battery") {
      battery = true;
      discharging = discharging || read_line(supply / "status") == std::optional<std::string>("Discharging");
    }
  }
  // A battery with an offline adapter gives "battery", and so does a discharging battery when no
  // adapter is online. A battery that is not discharging, with no adapter, gives nothing.
  if (discharging || (battery && adapter)) return "battery";
  return std::nullopt;
}

StartConditions read_start_conditions(const Path& root, const std::vector<int>& processors) {
  StartConditions start;
  start.processors = processors;
  start.governors = cpufreq_values(root, processors, "scaling_governor");
  start.energy_preferences = cpufreq_values(root, processors, "energy_performance_preference");
  // smt stays empty when the file is missing; any nonzero value counts as on.
  if (const auto active = read_integer(root / "sys/devices/system/cpu/smt/active")) start.smt = *active != 0;
  start.power = read_power_source(root);
  // cpuinfo is read once for both the flags and the microcode lookups. When it cannot be read,
  // virtual_machine is false and microcode stays empty.
  const std::string cpuinfo = read_text(root / "proc/cpuinfo").value_or("");
  start.virtual_machine = has_flag(cpuinfo_field(cpuinfo, "flags").value_or(""), "hypervisor");
  start.dmi_product = dmi_product(root);
  start.microcode = cpuinfo_field(cpuinfo, "microcode");
  start.core_types = core_types(root, processors);
  start.kernel = read_line(root / "proc/sys/kernel/osrelease");
  return start;
}
