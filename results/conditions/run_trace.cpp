#include "results/conditions/run_trace.h"

#include <algorithm>

std::optional<ValueRange> range_of(std::vector<double>& values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return ValueRange{values.front(), median, values.back()};
}

std::vector<TracePoint> compact_trace(const std::vector<TraceSample>& samples, size_t most_points) {
  std::vector<TracePoint> points;
  if (samples.empty() || most_points == 0) return points;
  const size_t per_point = (samples.size() + most_points - 1) / most_points;
  std::vector<double> values;
  values.reserve(per_point);
  const auto range = [&](size_t from, size_t to, std::optional<double> TraceSample::*field) {
    values.clear();
    for (size_t i = from; i < to; ++i)
      if (const std::optional<double>& value = samples[i].*field) values.push_back(*value);
    return range_of(values);
  };
  for (size_t from = 0; from < samples.size(); from += per_point) {
    const size_t to = std::min(samples.size(), from + per_point);
    TracePoint point;
    point.seconds = (samples[from].seconds + samples[to - 1].seconds) / 2;
    point.frequency_mhz = range(from, to, &TraceSample::frequency_mhz);
    point.hottest_c = range(from, to, &TraceSample::hottest_c);
    point.others_load = range(from, to, &TraceSample::others_load);
    point.watts = range(from, to, &TraceSample::watts);
    points.push_back(point);
  }
  return points;
}
