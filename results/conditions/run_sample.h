#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The files a measurement's sampler reads, found once at its start, so that
// each sample only reads them.
struct SampledFiles {
  std::vector<std::filesystem::path> frequencies;   // the measuring processors' scaling_cur_freq (kHz)
  std::vector<std::filesystem::path> temperatures;  // coretemp/k10temp temp*_input, x86_pkg_temp zones' temp (m°C)
  std::vector<std::filesystem::path> throttle_counts;  // the measuring processors' thermal_throttle/*_count
};

SampledFiles find_sampled_files(const std::filesystem::path& root, const std::vector<int>& processors);

// One look at the files: each frequency read (MHz), the hottest temperature
// (°C) and the sum of the throttle counts, nothing for what has no file.
struct RunSample {
  std::vector<double> frequencies_mhz;
  std::optional<double> hottest_c;
  std::optional<uint64_t> throttle_count;
};

// Fills `sample`, reusing its storage.
void take_sample(const SampledFiles& files, RunSample& sample);

// The measuring processors' times from /proc/stat, in the kernel's ticks
// (USER_HZ): busy (user, nice, system, irq, softirq) and, where the kernel
// reports the column, steal.
struct ProcessorTimes {
  uint64_t busy = 0;
  std::optional<uint64_t> steal;
};

// Nothing when none of the processors has a line.
std::optional<ProcessorTimes> processor_times(const std::string& proc_stat, const std::vector<int>& processors);
