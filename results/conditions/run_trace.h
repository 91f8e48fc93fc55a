#pragma once
#include <cstddef>
#include <optional>
#include <vector>

struct ValueRange {
  double min = 0, median = 0, max = 0;
};

// The range of `values` (sorted in place); nothing when empty.
std::optional<ValueRange> range_of(std::vector<double>& values);

// One look of the sampler, for the run's trace; nothing for what this machine
// does not report.
struct TraceSample {
  double seconds = 0;                  // since the sampler started
  std::optional<double> frequency_mhz; // the median over the measuring processors
  std::optional<double> hottest_c;
  std::optional<double> others_load;   // processors' worth others took since the look before
  std::optional<double> watts;         // the packages' power since the look before
};

// A stretch of the run: the minimum, median and maximum of each quantity
// over its samples, so that a dip survives the compaction.
struct TracePoint {
  double seconds = 0;  // the middle of the stretch
  std::optional<ValueRange> frequency_mhz, hottest_c, others_load, watts;
};

// The samples in at most `most_points` stretches of equal count (the last
// may hold fewer), in order: a run of any length keeps a trace of one size.
std::vector<TracePoint> compact_trace(const std::vector<TraceSample>& samples, size_t most_points = 120);
