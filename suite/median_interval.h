#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A 95% confidence interval of the median of the distribution that repeated
// samples of one figure come from. It rests on order statistics alone (the
// count of samples below the true median is binomial with p = 1/2), so it
// holds for a skewed distribution too; six samples are the fewest for which
// [smallest, largest] already covers 95% (1 - 2/64), so fewer give none.
struct MedianInterval {
  double low = 0;
  double high = 0;
};

constexpr size_t fewest_samples_for_interval = 6;
constexpr size_t fewest_samples_for_correlation = 10;

// The sample median: the middle value, or the mean of the middle two.
double median_of(std::vector<double> samples);

// The interval for `samples` in the order they were taken. Samples in a row
// tend to be alike (a frequency or a neighbour's load lasts longer than one
// sample), which makes n samples tell as much as fewer independent ones: with
// the lag-one autocorrelation r of their ranks, n (1 - r) / (1 + r) of them,
// and the interval is widened to that count's. Nothing when that count is
// below six. Fewer than ten samples cannot tell a correlation from chance
// and are taken as independent: six samples in a row give their range.
std::optional<MedianInterval> median_interval(const std::vector<double>& samples);

// The independent samples as many as `samples` are worth (see above); at most
// their count.
double effective_sample_count(const std::vector<double>& samples);

// The larger distance from the median to an end of the interval, as a share
// of the median: 0.008 for "+-0.8%".
double relative_half_width(const MedianInterval& interval, double median);

// That distance as every output writes it, after `plus_minus` ("+-" where a
// byte is a glyph, "±" elsewhere): one decimal rounded up, so it never reads
// narrower than it is; whole percents from 10%, at most 999: "+-0.8%".
std::string half_width_text(const MedianInterval& interval, double median, const char* plus_minus);

// What every output says in the interval's place where the samples give none.
constexpr const char* no_interval_text = "no interval";
