#pragma once
#include <cstddef>
#include <string>

#include "companions/bandwidth/bandwidth_args.h"
#include "suite/stopping_rule.h"

// STREAM counts a copy as one read and one write of every byte.
double copy_mb_per_s(size_t bytes_copied, double seconds);

// The last line; the front end keeps the text before "observed" and the text
// from "bandwidth" on, e.g. "YMM copy, 2 threads: bandwidth 21,530 MB/s", or
// with the median's interval wider than +-5% "YMM copy, +-7.5%: bandwidth
// ...", or with a disturbance ("busy", "throttled", "on battery", "hot"; ""
// for none), which also explains a wide interval, "YMM copy, busy: ...".
// The copies are `run`'s samples.
std::string bandwidth_result_line(const std::string& width, size_t threads, Figure figure, size_t buffer_bytes,
                                  double mb_per_s, const SampledRun& run, const std::string& disturbance);

// The last line when nothing was measured, e.g. "YMM copy: <reason>, so
// bandwidth not measured" once the front end has cut it.
std::string bandwidth_failure_line(const std::string& width, const std::string& reason);

// "21,530 MB/s": rounded to the nearest whole MB/s.
std::string mb_per_s_text(double mb_per_s);

// "1,016 MiB", "512 KiB" or "1,000 bytes": the largest unit that divides evenly.
std::string size_text(size_t bytes);
