#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "suite/stopping_rule.h"

// The last line. The front end keeps what follows its first ":" and puts
// " FPS" after it: "Factorizations per second, 2 threads, +-0.4%: 12,345",
// the median's interval (or "no interval") before the colon; after it a
// doubt (see result_doubt): "...: +-7.5%, 12,345" or "...: busy, 12,345".
std::string factorization_result_line(size_t threads, double rate, const SampledRun& run,
                                      const std::string& disturbance);

// The last line when no figure can be given; `reason` holds no ":", e.g.
// "WRONG RESULT" gives a row ending "... WRONG RESULT, no FPS".
std::string factorization_failure_line(const std::string& reason);

// The numbers factored so far, `seconds` into the run.
struct ProgressSample {
  double seconds;
  uint64_t factored;
};

// Factorizations per second over each stretch between consecutive samples,
// the first from the run's start. Samples come at a steady pace and the last
// one at the end; a last stretch shorter than `shortest` seconds joins the one
// before, since a count over a few milliseconds says little.
std::vector<double> stretch_rates(const std::vector<ProgressSample>& samples, double shortest);

// The optional argument: the seconds to factor for, a decimal number from
// 0.01 to 60. Returns a negative value for anything else.
double parse_factor_seconds(const char* text);
