#include "suite/median_interval.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

constexpr double coverage = 0.95;

// P(X <= j) for X binomial with n trials and p = 1/2.
double lower_tail(size_t n, size_t j) {
  double sum = 0;
  for (size_t i = 0; i <= j; ++i)
    sum += std::exp(std::lgamma(n + 1.0) - std::lgamma(i + 1.0) - std::lgamma(n - i + 1.0) - n * std::log(2.0));
  return sum;
}

// The largest k such that [x(k), x(n+1-k)] (1-based order statistics) covers
// the median with at least 95%; 0 when none does (n below six).
size_t lower_rank(size_t n) {
  size_t k = 0;
  while (k + 1 <= (n + 1) / 2 && 1 - 2 * lower_tail(n, k) >= coverage) ++k;
  return k;
}

// Each sample's rank among them, in the order taken; ties share their mean rank.
std::vector<double> ranks(const std::vector<double>& samples) {
  std::vector<size_t> order(samples.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return samples[a] < samples[b]; });
  std::vector<double> rank(samples.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && samples[order[j + 1]] == samples[order[i]]) ++j;
    for (size_t t = i; t <= j; ++t) rank[order[t]] = (static_cast<double>(i + j) / 2) + 1;
    i = j + 1;
  }
  return rank;
}

}  // namespace

double median_of(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const size_t n = samples.size();
  return n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

double effective_sample_count(const std::vector<double>& samples) {
  const size_t n = samples.size();
  if (n < fewest_samples_for_correlation) return static_cast<double>(n);
  const std::vector<double> rank = ranks(samples);
  const double mean = (static_cast<double>(n) + 1) / 2;
  double lagged = 0, squares = 0;
  for (size_t i = 0; i < n; ++i) {
    squares += (rank[i] - mean) * (rank[i] - mean);
    if (i + 1 < n) lagged += (rank[i] - mean) * (rank[i + 1] - mean);
  }
  if (squares == 0) return static_cast<double>(n);
  // The estimate from a few samples falls short of the true correlation by
  // about (1 + 3r) / n; it is given back. Negative correlation would narrow
  // the interval and is not trusted; 0.95 keeps the count above zero.
  const double r = std::clamp((static_cast<double>(n) * lagged / squares + 1) / (static_cast<double>(n) - 3), 0.0, 0.95);
  return static_cast<double>(n) * (1 - r) / (1 + r);
}

std::optional<MedianInterval> median_interval(const std::vector<double>& samples) {
  const size_t n = samples.size();
  const size_t m = static_cast<size_t>(std::floor(effective_sample_count(samples) + 1e-9));
  const size_t k_m = lower_rank(m);
  if (k_m == 0) return std::nullopt;
  // The interval's distance from the middle rank, for m samples, stretched
  // to n: the same quantiles of the sample, as wide as m samples make them.
  const double distance = ((static_cast<double>(m) + 1) / 2 - static_cast<double>(k_m)) *
                          static_cast<double>(n) / static_cast<double>(m);
  const double k = std::floor((static_cast<double>(n) + 1) / 2 - distance + 1e-9);
  if (k < 1) return std::nullopt;
  std::vector<double> sorted = samples;
  std::sort(sorted.begin(), sorted.end());
  const size_t low = static_cast<size_t>(k) - 1;
  return MedianInterval{sorted[low], sorted[n - 1 - low]};
}

double relative_half_width(const MedianInterval& interval, double median) {
  if (median == 0) return 0;
  return std::max(median - interval.low, interval.high - median) / std::fabs(median);
}

std::string half_width_text(const MedianInterval& interval, double median, const char* plus_minus) {
  const double tenths = std::max(0.0, std::ceil(1000 * relative_half_width(interval, median) - 1e-9));
  char text[32];
  if (tenths >= 100)
    std::snprintf(text, sizeof text, "%s%.0f%%", plus_minus, std::min(999.0, std::ceil(tenths / 10)));
  else
    std::snprintf(text, sizeof text, "%s%.1f%%", plus_minus, tenths / 10);
  return text;
}
