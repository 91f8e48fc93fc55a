#include "results/conditions/run_sample.h"

#include <algorithm>
#include <sstream>

#include "results/conditions/kernel_files.h"

namespace {

using Path = std::filesystem::path;

bool is_cpu_sensor(const Path& hwmon) {
  const auto name = read_line(hwmon / "name");
  return name && (*name == "coretemp" || *name == "k10temp");
}

}  // namespace

SampledFiles find_sampled_files(const Path& root, const std::vector<int>& processors) {
  SampledFiles files;
  for (const int processor : processors) {
    const Path folder = processor_folder(root, processor);
    const Path frequency = folder / "cpufreq/scaling_cur_freq";
    if (read_integer(frequency)) files.frequencies.push_back(frequency);
    for (const char* count : {"thermal_throttle/core_throttle_count", "thermal_throttle/package_throttle_count"})
      if (read_integer(folder / count)) files.throttle_counts.push_back(folder / count);
  }
  for (const Path& hwmon : entries(root / "sys/class/hwmon", "hwmon")) {
    if (!is_cpu_sensor(hwmon)) continue;
    for (const Path& file : entries(hwmon, "temp")) {
      const std::string name = file.filename().string();
      if (name.size() > 6 && name.compare(name.size() - 6, 6, "_input") == 0 && read_integer(file))
        files.temperatures.push_back(file);
    }
  }
  for (const Path& zone : entries(root / "sys/class/thermal", "thermal_zone"))
    if (read_line(zone / "type") == std::optional<std::string>("x86_pkg_temp") && read_integer(zone / "temp"))
      files.temperatures.push_back(zone / "temp");
  return files;
}

void take_sample(const SampledFiles& files, RunSample& sample) {
  sample.frequencies_mhz.clear();
  for (const Path& file : files.frequencies)
    if (const auto khz = read_integer(file)) sample.frequencies_mhz.push_back(static_cast<double>(*khz) / 1000);
  sample.hottest_c.reset();
  for (const Path& file : files.temperatures)
    if (const auto millidegrees = read_integer(file))
      sample.hottest_c = std::max(sample.hottest_c.value_or(-273.0), static_cast<double>(*millidegrees) / 1000);
  sample.throttle_count.reset();
  for (const Path& file : files.throttle_counts)
    if (const auto count = read_integer(file); count && *count >= 0)
      sample.throttle_count = sample.throttle_count.value_or(0) + static_cast<uint64_t>(*count);
}

std::optional<ProcessorTimes> processor_times(const std::string& proc_stat, const std::vector<int>& processors) {
  std::optional<ProcessorTimes> times;
  std::istringstream lines(proc_stat);
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, 3, "cpu") != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
    std::istringstream fields(line.substr(3));
    int processor = -1;
    fields >> processor;
    if (std::find(processors.begin(), processors.end(), processor) == processors.end()) continue;
    // user nice system idle iowait irq softirq steal ...
    std::vector<uint64_t> columns;
    for (uint64_t value; fields >> value;) columns.push_back(value);
    if (columns.size() < 7) continue;
    if (!times) times = ProcessorTimes{};
    times->busy += columns[0] + columns[1] + columns[2] + columns[5] + columns[6];
    if (columns.size() >= 8) times->steal = times->steal.value_or(0) + columns[7];
  }
  return times;
}
