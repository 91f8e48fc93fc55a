/*
 * Builds a Chart of strips stacked down the page over one time axis, one strip for each quantity
 * in quantities that at least one trace point has. Each quantity reads its optional ValueRange
 * from a TracePoint through a member pointer and scales it to the shown unit. Each point then adds
 * a band from min to max and a point on the median line. After each strip y moves below it, and
 * three time labels close the chart. An empty trace, or one with no quantity at all, gives an
 * empty Chart.
 */
#include "results/history/trace_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct Quantity {
  const char* title;
  // A pointer to the TracePoint member that holds this quantity's range, read as point.*values.
  std::optional<ValueRange> TracePoint::*values;
  double scale;  // from the record's unit to the one shown
  const char* format;
};

// This order is the strips' order from top to bottom. Others' load is scaled by 100 to show a
// percentage.
constexpr Quantity quantities[] = {
    {"Frequency (GHz)", &TracePoint::frequency_mhz, 0.001, "%.2f"},
    {"Hottest (°C)", &TracePoint::hottest_c, 1, "%.0f"},
    {"Others' load (% of the measuring processors)", &TracePoint::others_load, 100, "%.1f"},
    {"Power of the packages (W)", &TracePoint::watts, 1, "%.0f"},
};

constexpr uint32_t band_colour = 0xc6dbef;
constexpr uint32_t median_colour = 0x1f5fa8;
constexpr uint32_t frame_colour = 0xbbbbbb;

std::string number(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

Chart trace_chart(const std::vector<TracePoint>& trace, const ChartStyle& style) {
  Chart chart;
  if (trace.empty()) return chart;
  const double text = style.text;
  // The margins and strip sizes are multiples of the text size, so the layout scales with the
  // font.
  const double left = 4 * text, right = 8, strip = 4.5 * text, title = 1.4 * text;
  const double plot_width = style.width - left - right;
  double last = 0;
  for (const TracePoint& point : trace) last = std::max(last, point.seconds);
  // The stretches are of equal count: half a stretch beyond the last middle ends the run.
  const double seconds = trace.size() > 1 ? last + last / (2 * static_cast<double>(trace.size() - 1)) : 2 * last;
  // A zero span is replaced by 1 so that x_of never divides by zero.
  const double span = seconds > 0 ? seconds : 1;
  // Each band is as wide as one stretch, the plot width divided by the point count.
  const double step = plot_width / static_cast<double>(trace.size());
  const auto x_of = [&](double at) { return left + plot_width * at / span; };
  double y = 0;
  std::string shown;
  for (const Quantity& quantity : quantities) {
    double low = INFINITY, high = -INFINITY;
    for (const TracePoint& point : trace)
      if (const std::optional<ValueRange>& v = point.*quantity.values) {
        low = std::min(low, v->min * quantity.scale);
        high = std::max(high, v->max * quantity.scale);
      }
    // With no value in any point, low stays infinite and the test fails, so the quantity gets no
    // strip.
    if (!(low <= high)) continue;
    // A flat strip is widened by 1% of its magnitude, or at least 0.005, on each side: a constant
    // 3.00 GHz spans 2.97 to 3.03.
    if (high - low < 1e-9) {
      const double pad = std::max(std::abs(high) * 0.01, 0.005);
      low -= pad;
      high += pad;
    }
    shown += std::string(shown.empty() ? "" : ", ") + quantity.title;
    chart.shapes.push_back(ChartText{left, y + text, quantity.title, text, Anchor::start, 0x333333, true});
    const ChartBox frame{left, y + title, plot_width, strip};
    const auto y_of = [&](double value) { return frame.y + frame.height * (high - value) / (high - low); };
    ChartLine medians{{}, median_colour, 2};
    for (const TracePoint& point : trace) {
      const std::optional<ValueRange>& v = point.*quantity.values;
      if (!v) continue;
      const double top = y_of(v->max * quantity.scale), bottom = y_of(v->min * quantity.scale);
      // Bands are at least 1 high, so a stretch with one value still shows.
      chart.shapes.push_back(ChartRect{{x_of(point.seconds) - step / 2, top, step, std::max(bottom - top, 1.0)},
                                       band_colour, std::nullopt, ""});
      medians.points.emplace_back(x_of(point.seconds), y_of(v->median * quantity.scale));
    }
    chart.shapes.push_back(medians);
    chart.shapes.push_back(ChartRect{frame, std::nullopt, frame_colour, ""});
    // The frames are also recorded in areas, apart from the drawn shapes.
    chart.areas.push_back(frame);
    chart.shapes.push_back(
        ChartText{left - 0.3 * text, frame.y + text * 0.8, number(quantity.format, high), text, Anchor::end});
    chart.shapes.push_back(
        ChartText{left - 0.3 * text, frame.y + frame.height, number(quantity.format, low), text, Anchor::end});
    y = frame.y + frame.height + 0.6 * text;
  }
  // When no quantity was shown, the title-free partial chart is discarded for an empty one without
  // size.
  if (shown.empty()) return Chart{};
  const double axis = y + 0.6 * text;
  // Labels at the start, middle and end of the span, anchored so the outer two stay inside the
  // plot's width.
  for (const double at : {0.0, span / 2, span})
    chart.shapes.push_back(ChartText{x_of(at), axis, number(span < 10 ? "%.1f s" : "%.0f s", at), text,
                                     at == 0 ? Anchor::start : at == span ? Anchor::end : Anchor::middle});
  chart.width = style.width;
  chart.height = axis + 0.4 * text;
  chart.label = "The run's course over its " + number(span < 10 ? "%.1f" : "%.0f", span) + " seconds: " + shown +
                "; each a band from the lowest to the highest of each stretch, the line through their medians.";
  return chart;
}
