/*
 * Opens, once, the frequency and temperature files a sampler rereads, and parses the counters read
 * at a run's edges. SampledFiles' constructor keeps a descriptor only for a file that already
 * yields a number, so take can reread each one with pread at offset 0 and skip any that fail
 * later. throttle_count reads its files afresh on each call. processor_times scans /proc/stat text
 * that the caller has already read.
 */
#include "results/conditions/run_sample.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "results/conditions/kernel_files.h"

namespace {

using Path = std::filesystem::path;

std::string sensor_name(const Path& hwmon) { return read_line(hwmon / "name").value_or(""); }

// coretemp gives a package sensor and one a core; the package's reads the
// hottest of its cores, so it alone is sampled where it is labelled.
std::vector<Path> sensor_inputs(const Path& hwmon, bool packages_only) {
  // `inputs` collects every tempN_input; `packages` collects only those whose tempN_label begins
  // with "Package". With packages_only set but no labelled package, every input is returned, so a
  // coretemp with only core labels gives all its cores.
  std::vector<Path> inputs, packages;
  for (const Path& file : entries(hwmon, "temp")) {
    std::string name = file.filename().string();
    // Skips names too short to hold anything before "_input", and files such as tempN_label or
    // tempN_max.
    if (name.size() <= 6 || name.compare(name.size() - 6, 6, "_input") != 0) continue;
    inputs.push_back(file);
    name.replace(name.size() - 6, 6, "_label");
    if (read_line(hwmon / name).value_or("").rfind("Package", 0) == 0) packages.push_back(file);
  }
  return packages_only && !packages.empty() ? packages : inputs;
}

// Keeps the descriptor only when a first read yields a number, so take never rereads a file that
// never answered. Otherwise the descriptor is closed and nothing is added.
void open_readable(const Path& file, std::vector<int>& fds) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  if (reread_integer(fd)) {
    fds.push_back(fd);
  } else {
    close(fd);
  }
}

}  // namespace

// Frequency files are opened in the order of `processors`, so frequencies_mhz follows that order,
// leaving out processors without a readable cpufreq file.
SampledFiles::SampledFiles(const Path& root, const std::vector<int>& processors) {
  for (const int processor : processors)
    open_readable(processor_folder(root, processor) / "cpufreq/scaling_cur_freq", frequencies_);
  bool coretemp = false;
  for (const Path& hwmon : entries(root / "sys/class/hwmon", "hwmon")) {
    const std::string name = sensor_name(hwmon);
    if (name != "coretemp" && name != "k10temp") continue;
    // Only a coretemp sensor turns off the thermal-zone fallback below; k10temp sensors do not.
    coretemp = coretemp || name == "coretemp";
    // coretemp is limited to its package sensors, while all of k10temp's inputs are kept.
    for (const Path& input : sensor_inputs(hwmon, name == "coretemp")) open_readable(input, temperatures_);
  }
  // The same sensor as coretemp's package, for kernels without coretemp.
  if (!coretemp)
    for (const Path& zone : entries(root / "sys/class/thermal", "thermal_zone"))
      if (read_line(zone / "type") == std::optional<std::string>("x86_pkg_temp")) open_readable(zone / "temp", temperatures_);
}

SampledFiles::~SampledFiles() {
  for (const int fd : frequencies_) close(fd);
  for (const int fd : temperatures_) close(fd);
}

// The sample is cleared first so a file that fails this time leaves no stale value. Frequencies
// are kHz divided by 1000 (2400000 gives 2400 MHz), and temperatures are millidegrees divided by
// 1000 (65500 gives 65.5 °C).
void SampledFiles::take(RunSample& sample) const {
  sample.frequencies_mhz.clear();
  for (const int fd : frequencies_)
    if (const auto khz = reread_integer(fd)) sample.frequencies_mhz.push_back(static_cast<double>(*khz) / 1000);
  // hottest_c stays empty when no sensor answers; -273 only seeds the maximum for the first
  // reading.
  sample.hottest_c.reset();
  for (const int fd : temperatures_)
    if (const auto millidegrees = reread_integer(fd))
      sample.hottest_c = std::max(sample.hottest_c.value_or(-273.0), static_cast<double>(*millidegrees) / 1000);
}

// Adds each processor's core and package throttle counts, so the package count is added once for
// every measuring processor that reports it. Negative or unreadable values are skipped, and the
// sum stays empty only when none was read.
std::optional<uint64_t> throttle_count(const Path& root, const std::vector<int>& processors) {
  std::optional<uint64_t> sum;
  for (const int processor : processors)
    for (const char* count : {"thermal_throttle/core_throttle_count", "thermal_throttle/package_throttle_count"})
      if (const auto value = read_integer(processor_folder(root, processor) / count); value && *value >= 0)
        sum = sum.value_or(0) + static_cast<uint64_t>(*value);
  return sum;
}

std::optional<ProcessorTimes> processor_times(const std::string& proc_stat, const std::vector<int>& processors) {
  // Read ten times a second by the sampler: plain pointer scanning, no streams.
  std::optional<ProcessorTimes> times;
  const char* text = proc_stat.c_str();
  const char* const end = text + proc_stat.size();
  for (const char* line = text; line < end;) {
    const char* next = static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
    next = next == nullptr ? end : next + 1;
    // Only lines of the form "cpuN ..." count. The aggregate "cpu " line has a space at position 3
    // and is skipped, and strtol reads N from the digits.
    if (std::strncmp(line, "cpu", 3) == 0 && line[3] >= '0' && line[3] <= '9') {
      char* after = nullptr;
      const long processor = std::strtol(line + 3, &after, 10);
      // Lines are matched to `processors` by number, not by position; lines of other processors
      // are ignored.
      if (std::find(processors.begin(), processors.end(), processor) != processors.end()) {
        // user nice system idle iowait irq softirq steal ...
        uint64_t columns[8];
        size_t count = 0;
        const char* field = after;
        // Reads up to eight space-separated numbers, stopping at the line's end or at the first
        // non-digit. A line counts only with at least seven of them, through softirq.
        while (count < 8) {
          while (field < next && *field == ' ') ++field;
          if (field >= next || *field < '0' || *field > '9') break;
          columns[count++] = std::strtoull(field, &after, 10);
          field = after;
        }
        if (count >= 7) {
          if (!times) times = ProcessorTimes{};
          // busy is user + nice + system + irq + softirq, leaving out idle and iowait. The columns
          // 100 5 50 900 10 2 3 7 give busy 160 and steal 7.
          times->busy += columns[0] + columns[1] + columns[2] + columns[5] + columns[6];
          // steal stays empty unless some line has the eighth column, and then sums over those
          // lines only.
          if (count >= 8) times->steal = times->steal.value_or(0) + columns[7];
        }
      }
    }
    line = next;
  }
  return times;
}
