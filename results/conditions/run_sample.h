#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// One look at what changes while a measurement runs: each measuring
// processor's current frequency (MHz) and the hottest processor temperature
// (°C); nothing for what this machine does not report.
struct RunSample {
  std::vector<double> frequencies_mhz;
  std::optional<double> hottest_c;
};

// The files a sampler reads ten times a second, opened once: the measuring
// processors' scaling_cur_freq, and the processor sensors (coretemp's package
// sensors, k10temp's, or the x86_pkg_temp zone where there is no coretemp).
class SampledFiles {
 public:
  SampledFiles(const std::filesystem::path& root, const std::vector<int>& processors);
  ~SampledFiles();
  SampledFiles(const SampledFiles&) = delete;
  SampledFiles& operator=(const SampledFiles&) = delete;

  // Fills `sample`, reusing its storage.
  void take(RunSample& sample) const;

 private:
  std::vector<int> frequencies_;   // kHz
  std::vector<int> temperatures_;  // m°C
};

// The measuring processors' thermal_throttle counts summed; nothing where the
// kernel keeps none (AMD processors, virtual machines). Read at a run's start
// and end only, since only their difference counts.
std::optional<uint64_t> throttle_count(const std::filesystem::path& root, const std::vector<int>& processors);

// The measuring processors' times from /proc/stat, in the kernel's ticks
// (USER_HZ): busy (user, nice, system, irq, softirq) and, where the kernel
// reports the column, steal.
struct ProcessorTimes {
  uint64_t busy = 0;
  std::optional<uint64_t> steal;
};

// Nothing when none of the processors has a line.
std::optional<ProcessorTimes> processor_times(const std::string& proc_stat, const std::vector<int>& processors);
