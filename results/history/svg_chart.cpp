/*
 * Builds inline SVG strings for the history page: panels of figures over time, per-core bar charts
 * and lone legend markers. Each uses a fixed 640 by 260 viewBox with margins. Each chart begins
 * with svg_open and then value_axis, which draws the grid, the value labels, the rotated unit and
 * the frame. Points and bars are then placed by linear scales into the area inside the margins.
 * Colours and marker shapes come from series_colour and series_marker by style index, so a style
 * looks the same in the legend and in the panel. Every text from callers passes through escaped.
 */
#include "results/history/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double width = 640, height = 260;
// The plot area is what the margins leave: 576 wide and 208 high.
constexpr double left = 64, right = 12, top = 12, bottom = 40;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string colour(uint32_t rgb) {
  char text[8];
  // Only the low 24 bits are kept, written as six hex digits, such as "#1f5fa8".
  std::snprintf(text, sizeof text, "#%06x", rgb & 0xffffff);
  return text;
}

std::string grouped_label(double value) {
  char text[48];
  // A grid line a rounding error below 0 is 0, not "-0".
  std::snprintf(text, sizeof text, "%.0f", std::fabs(value) < 0.5 ? 0.0 : value);
  std::string digits = text;
  // Commas go in every three digits counted from the right: "1234567" becomes "1,234,567".
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

double nice_step(double span) {
  // Aims at about four grid steps, rounded up to 1, 2, 2.5 or 5 times a power of ten. A span of
  // 1,000 gives a rough step of 250 and a step of 250; a span of 700 gives 175 and then 200. The
  // span should be positive.
  const double rough = span / 4;
  const double power = std::pow(10, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 2.5, 5.0})
    if (factor * power >= rough) return factor * power;
  return 10 * power;
}

std::string text_at(double x, double y, const std::string& text, const char* anchor = "start") {
  return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" + anchor + "\">" + escaped(text) +
         "</text>";
}

// The value grid and its labels between `low` and `high`.
std::string value_axis(double low, double high, const std::string& unit) {
  const double step = nice_step(high - low);
  std::string out;
  // Starts at the first multiple of the step at or above low. The 1e-9 step tolerance keeps the
  // line at high from being lost to rounding in the repeated additions.
  for (double v = std::ceil(low / step) * step; v <= high + step * 1e-9; v += step) {
    // Linear scale: v equal to high maps to top, and v equal to low maps to height minus bottom.
    const double y = top + (height - top - bottom) * (high - v) / (high - low);
    out += "<line x1=\"" + number(left) + "\" x2=\"" + number(width - right) + "\" y1=\"" + number(y) + "\" y2=\"" +
           number(y) + "\" stroke=\"#e4e4e4\"/>";
    // Steps below 1 are labelled with one decimal, since whole-number labels would repeat.
    out += text_at(left - 6, y + 4, step >= 1 ? grouped_label(v) : number(v), "end");
  }
  // The unit is turned upright at x 14 and centred on the plot area's height.
  out += "<text transform=\"translate(14 " + number((height - bottom + top) / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + escaped(unit) + "</text>";
  out += "<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" + number(width - left - right) +
         "\" height=\"" + number(height - top - bottom) + "\" fill=\"none\" stroke=\"#8c8c8c\"/>";
  return out;
}

std::string marker(double x, double y, size_t style, bool hollow) {
  // Polygon corners are given in multiples of this radius.
  const double r = 5;
  // Hollow markers, used for noisy points, are white with an outline in the series colour.
  const std::string paint = hollow ? "fill=\"#fff\" stroke=\"" + colour(series_colour(style)) + "\" stroke-width=\"2\""
                                   : "fill=\"" + colour(series_colour(style)) + "\"";
  const auto polygon = [&](std::initializer_list<std::pair<double, double>> corners) {
    std::string points;
    for (const auto& [dx, dy] : corners) points += number(x + dx * r) + "," + number(y + dy * r) + " ";
    return "<polygon points=\"" + points + "\" " + paint + "/>";
  };
  switch (series_marker(style)) {
    case MarkerShape::circle:
      return "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"" + number(r) + "\" " + paint + "/>";
    case MarkerShape::square:
      return polygon({{-0.9, -0.9}, {0.9, -0.9}, {0.9, 0.9}, {-0.9, 0.9}});
    case MarkerShape::triangle:
      return polygon({{0, -1.2}, {1.1, 0.8}, {-1.1, 0.8}});
    case MarkerShape::diamond:
      return polygon({{0, -1.25}, {1.25, 0}, {0, 1.25}, {-1.25, 0}});
    case MarkerShape::cross:
      return polygon({{-0.45, -1.2}, {0.45, -1.2}, {0.45, -0.45}, {1.2, -0.45}, {1.2, 0.45}, {0.45, 0.45},
                      {0.45, 1.2}, {-0.45, 1.2}, {-0.45, 0.45}, {-1.2, 0.45}, {-1.2, -0.45}, {-0.45, -0.45}});
  }
  // Reached only for a shape value the switch does not list.
  return "";
}

std::string svg_open(const std::string& label) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + number(width) + " " + number(height) +
         "\" role=\"img\" aria-label=\"" + escaped(label) + "\" font-family=\"sans-serif\" font-size=\"11\" fill=\"#333\">";
}

}  // namespace

// Both quote characters are replaced, so the result can go inside either kind of attribute quotes
// as well as in element text.
std::string escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string svg_panel(const HistoryPlot& plot, const PlotPanel& panel) {
  std::string out = svg_open(panel.title) + value_axis(panel.low, panel.high, panel.unit);
  // Points are inset 14 units from each side of the frame, so markers at the first and last times
  // clear the frame's edges.
  const double inner_left = left + 14, inner_width = width - left - right - 28;
  const auto x_of = [&](std::time_t t) {
    // When the plot spans no time, every point is placed in the middle.
    if (plot.last <= plot.first) return inner_left + inner_width / 2;
    return inner_left + inner_width * static_cast<double>(t - plot.first) / static_cast<double>(plot.last - plot.first);
  };
  const auto y_of = [&](double v) { return top + (height - top - bottom) * (panel.high - v) / (panel.high - panel.low); };
  // The first and last labelled times: enough to read the span at any width.
  char when[32];
  for (const std::time_t t : {plot.first, plot.last}) {
    std::tm parts{};
    gmtime_r(&t, &parts);
    // Spans measured in steps under a day (86,400 s) label minutes, and longer ones label days
    // only.
    std::strftime(when, sizeof when, plot.time_step < 86400 ? "%Y-%m-%d %H:%M" : "%Y-%m-%d", &parts);
    out += text_at(t == plot.first ? left : width - right, height - bottom + 16, when, t == plot.first ? "start" : "end");
  }
  out += text_at(width - right, height - bottom + 32, "time (UTC)", "end");
  // All lines and interval strokes are drawn before any marker, so every marker sits on top of
  // every series' lines.
  for (const PlotSeries& series : panel.series) {
    std::string line;
    for (const PlotPoint& point : series.points) line += number(x_of(point.time)) + "," + number(y_of(point.figure)) + " ";
    out += "<polyline points=\"" + line + "\" fill=\"none\" stroke=\"" + colour(series_colour(series.style)) +
           "\" stroke-opacity=\"0.45\" stroke-width=\"2\"/>";
    // A vertical stroke from the low end to the figure is drawn only where the low end lies below
    // the figure.
    for (const PlotPoint& point : series.points)
      if (point.low && *point.low < point.figure)
        out += "<line x1=\"" + number(x_of(point.time)) + "\" x2=\"" + number(x_of(point.time)) + "\" y1=\"" +
               number(y_of(*point.low)) + "\" y2=\"" + number(y_of(point.figure)) + "\" stroke=\"" +
               colour(series_colour(series.style)) + "\" stroke-opacity=\"0.45\" stroke-width=\"3\"/>";
  }
  for (const PlotSeries& series : panel.series)
    for (const PlotPoint& point : series.points)
      out += marker(x_of(point.time), y_of(point.figure), series.style, point.noisy);
  return out + "</svg>";
}

std::string svg_core_bars(const CoreBarPanel& panel) {
  std::string out = svg_open(panel.title) + value_axis(0, panel.high, panel.unit);
  // Slots are one per bar, plus one empty gap slot for each change of core type between
  // neighbours: core, core, atom, atom gives 4 + 1 = 5.
  size_t slots = panel.bars.size();
  for (size_t i = 1; i < panel.bars.size(); ++i) slots += panel.bars[i].core_type != panel.bars[i - 1].core_type;
  const double area_width = width - left - right, area_bottom = height - bottom;
  // Slots are at most 48 units wide. max with 1 keeps an empty bar list from dividing by zero.
  const double slot = std::min(area_width / static_cast<double>(std::max<size_t>(slots, 1)), 48.0);
  double x = left;
  double group_start = x;
  for (size_t i = 0; i < panel.bars.size(); ++i) {
    const CoreBar& bar = panel.bars[i];
    const bool new_group = i == 0 || bar.core_type != panel.bars[i - 1].core_type;
    // Each group but the first is preceded by the gap slot.
    if (i > 0 && new_group) x += slot;
    if (new_group) group_start = x;
    if (bar.figure) {
      // Bars rise from zero in proportion to the figure, so panel.high must be positive.
      const double y = top + (area_bottom - top) * (panel.high - *bar.figure) / panel.high;
      // Each bar takes the middle 70% of its slot.
      out += "<rect x=\"" + number(x + slot * 0.15) + "\" y=\"" + number(y) + "\" width=\"" + number(slot * 0.7) +
             "\" height=\"" + number(area_bottom - y) + "\" fill=\"" + colour(core_type_colour(bar.core_type)) +
             "\"><title>" + escaped("processor " + std::to_string(bar.processor) + ": " + grouped_label(*bar.figure) +
                                    " " + panel.unit) +
             "</title></rect>";
    } else {
      // A processor without a figure shows its state as upright text in its slot instead of a bar.
      out += "<text x=\"" + number(x + slot / 2) + "\" y=\"" + number(area_bottom - 6) +
             "\" text-anchor=\"start\" transform=\"rotate(-90 " + number(x + slot / 2) + " " + number(area_bottom - 6) +
             ")\">" + escaped(bar.state) + "</text>";
    }
    out += text_at(x + slot / 2, area_bottom + 14, std::to_string(bar.processor), "middle");
    x += slot;
    // At the last bar of a group, the group's name is centred under the span from the group's
    // start to the current x.
    if (i + 1 == panel.bars.size() || panel.bars[i + 1].core_type != bar.core_type) {
      // "core" and "atom" are named P-cores and E-cores, and any other type is named plain
      // "processors".
      const std::string group = bar.core_type == "core" ? "P-cores" : bar.core_type == "atom" ? "E-cores" : "processors";
      out += text_at((group_start + x) / 2, area_bottom + 30, group, "middle");
    }
  }
  return out + "</svg>";
}

std::string svg_marker(size_t style) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 14 14\" width=\"14\" height=\"14\" "
         "aria-hidden=\"true\">" +
         marker(7, 7, style, false) + "</svg>";
}
