/*
 * Compares the run conditions of two records and phrases each condition that moved past its
 * threshold as one sentence carrying both values. Nothing is compared unless both records have
 * conditions, and each check also needs both sides' value. Thresholds: relative frequency change
 * of 3%, temperature difference of 5 °C, others' share of one percentage point, and any change in
 * the throttle count.
 */
#include "results/history/run_causes.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "results/conditions/condition_flags.h"

namespace {

std::string formatted(const char* format, double a, double b) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

std::vector<std::string> run_causes(const Record& before, const Record& now) {
  std::vector<std::string> causes;
  if (!before.conditions || !now.conditions) return causes;
  const RunConditions& b = before.conditions->run;
  const RunConditions& a = now.conditions->run;
  // A positive earlier median is required, since it is the divisor. For example, 1,800 MHz against
  // 2,050 MHz gives change −0.122 and "frequency 12% lower than the last run: 1.80 against 2.05
  // GHz".
  if (b.frequency_mhz && a.frequency_mhz && b.frequency_mhz->median > 0) {
    const double change = a.frequency_mhz->median / b.frequency_mhz->median - 1;
    if (std::abs(change) >= 0.03)
      causes.push_back(formatted("frequency %.0f%% ", std::round(100 * std::abs(change)), 0) +
                       (change < 0 ? "lower" : "higher") +
                       formatted(" than the last run: %.2f against %.2f GHz", a.frequency_mhz->median / 1000,
                                 b.frequency_mhz->median / 1000));
  }
  // The difference is absolute, in °C, not relative.
  if (b.hottest_max_c && a.hottest_max_c && std::abs(*a.hottest_max_c - *b.hottest_max_c) >= 5)
    causes.push_back(formatted("hottest %.0f °C ", std::abs(*a.hottest_max_c - *b.hottest_max_c), 0) +
                     (*a.hottest_max_c > *b.hottest_max_c ? "higher" : "lower") +
                     formatted(" than the last run: %.0f against %.0f °C", *a.hottest_max_c, *b.hottest_max_c));
  const std::optional<double> sb = others_share(b), sa = others_share(a);
  // The shares are fractions of the measuring processors' time, so 0.01 is one percentage point,
  // and they are shown times 100.
  if (sb && sa && std::abs(*sa - *sb) >= 0.01)
    causes.push_back(std::string("others' load ") + (*sa > *sb ? "higher" : "lower") +
                     formatted(" than the last run: %.1f%% against %.1f%% of the measuring processors' time",
                               100 * *sa, 100 * *sb));
  // Any change in the count is reported, however small.
  if (b.throttle_gained && a.throttle_gained && *a.throttle_gained != *b.throttle_gained)
    causes.push_back("throttled " + std::to_string(*a.throttle_gained) + (*a.throttle_gained == 1 ? " time" : " times") +
                     " against " +
                     std::to_string(*b.throttle_gained) + " in the last run");
  return causes;
}
