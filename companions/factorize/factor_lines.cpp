/*
 * Words the program's last line on success or failure, splits a run's progress samples into
 * per-stretch rates, and checks the seconds argument. The functions share no state; stretch_rates
 * serves factor_in_samples and the line builders serve main.
 */
#include "companions/factorize/factor_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "suite/grouping.h"
#include "companions/common/summary.h"

std::string factorization_result_line(size_t threads, double rate, const SampledRun& run,
                                      const std::string& disturbance) {
  const std::string doubt = result_doubt(run, disturbance);
  const std::string noise = doubt.empty() ? "" : doubt + ", ";
  return "Factorizations per second, " + grouped(threads) + (threads == 1 ? " thread, " : " threads, ") +
         interval_text(run) + ": " + noise + grouped(static_cast<uint64_t>(std::llround(std::max(0.0, rate))));
}

std::vector<double> stretch_rates(const std::vector<ProgressSample>& samples, double shortest) {
  std::vector<double> rates;
  ProgressSample from{0, 0};
  ProgressSample before_from{0, 0};
  for (size_t i = 0; i < samples.size(); ++i) {
    ProgressSample to = samples[i];
    // A sample no later than the stretch's start is skipped.
    if (to.seconds <= from.seconds) continue;
    const bool last = i + 1 == samples.size();
    // With shortest 0.25, samples (0.5 s, 1000), (1.0 s, 2200), (1.1 s, 2500) first give 2000 and
    // 2400 per second; the last stretch of 0.1 s drops the 2400 and, from (0.5 s, 1000), gives
    // 1500 / 0.6 = 2500.
    if (last && to.seconds - from.seconds < shortest && !rates.empty()) {
      rates.pop_back();
      from = before_from;
    }
    rates.push_back(static_cast<double>(to.factored - from.factored) / (to.seconds - from.seconds));
    before_from = from;
    from = to;
  }
  return rates;
}

std::string factorization_failure_line(const std::string& reason) {
  return "Factorization failed: " + reason + ", no";
}

double parse_factor_seconds(const char* text) {
  // Plain decimals only: strtod alone would also take "1e1", "0x10" and "inf".
  int digits = 0;
  int dots = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c >= '0' && *c <= '9') ++digits;
    else if (*c == '.') ++dots;
    else return -1;
  }
  if (digits == 0 || dots > 1) return -1;
  const double seconds = std::strtod(text, nullptr);
  return seconds >= 0.01 && seconds <= 60 ? seconds : -1;
}
