#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The last line. The front end keeps what follows its first ":" and puts
// " FPS" after it, e.g. "Factorizations per second, 2 threads: 12,345", or
// when the per-second rates' spread is above 10% "...: spread 21%, 12,345",
// or with a disturbance (see result_doubt) "...: busy, 12,345".
std::string factorization_result_line(size_t threads, uint64_t factored, double seconds, double rates_spread,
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
// the first from the run's start. Samples come about once a second and the
// last one at the end; a last stretch shorter than half a second joins the one
// before, since a count over a few milliseconds says little.
std::vector<double> per_second_rates(const std::vector<ProgressSample>& samples);

// The optional argument: the seconds to factor for, a decimal number from
// 0.01 to 60. Returns a negative value for anything else.
double parse_factor_seconds(const char* text);
