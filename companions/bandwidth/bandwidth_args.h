#pragma once
#include <cstddef>
#include <string>

enum class Figure { best, mean };

// The command line: [REPETITIONS [max|avg [MIB]]].
// REPETITIONS timed copies (1 to 100; without it the stopping rule chooses
// how many); "max" reports the best of
// them, "avg" their mean (default "max"); MIB sets each of the two buffers'
// size in MiB (1 to 65536) instead of sizing them from the last-level cache.
struct BandwidthArgs {
  int repetitions = 0;  // 0: chosen by the stopping rule
  Figure figure = Figure::best;
  size_t buffer_mib = 0;  // 0: sized from the machine
};

struct ParsedBandwidthArgs {
  BandwidthArgs args;
  std::string error;  // empty when the command line was good
};

ParsedBandwidthArgs parse_bandwidth_args(int argc, const char* const* argv);

