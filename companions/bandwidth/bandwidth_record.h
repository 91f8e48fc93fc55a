#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "companions/bandwidth/bandwidth_args.h"
#include "results/conditions/conditions_sampler.h"
#include "results/record/record.h"

// One measured run of a bandwidth program.
struct BandwidthRun {
  std::string program;         // "Femsorid.elf"
  std::string register_width;  // "XMM" or "YMM"
  BandwidthArgs args;
  size_t threads = 0;           // one on each processor the run could use
  size_t buffer_bytes = 0;      // each of the two buffers
  std::vector<double> figures;  // each timed copy's MB/s
  RunConditions conditions;
};

// The run's record: the best or the mean of the copies (as the command line
// asked) as its figure, with their spread and each copy's figure.
Record bandwidth_record(const BandwidthRun& run);
