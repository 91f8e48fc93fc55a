#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "companions/bandwidth/bandwidth_args.h"
#include "results/conditions/conditions_sampler.h"
#include "results/record/record.h"
#include "suite/stopping_rule.h"

// One measured run of a bandwidth program.
struct BandwidthRun {
  std::string program;         // "Femsorid.elf"
  std::string register_width;  // "XMM" or "YMM"
  BandwidthArgs args;
  size_t threads = 0;           // one on each processor the run could use
  size_t buffer_bytes = 0;      // each of the two buffers
  SampledRun copies;            // each timed copy's MB/s, their median's interval, what ended the run
  RunConditions conditions;
};

// The run's record: the best or the mean of the copies (as the command line
// asked) as its figure, with their spread, their median's interval and each
// copy's figure.
Record bandwidth_record(const BandwidthRun& run);
