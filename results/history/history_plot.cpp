/*
 * Builds the charts of the history's figures over time, and of per-core and per-machine runs.
 * plan_history_plot turns a history into a HistoryPlot: a shared time span and label step, a panel
 * for each figure_of with a series per machine and thread setting, a legend indexed by series
 * style, and a bar panel for each per-core run. panel_chart and core_bar_chart draw those panels
 * as Chart shapes, and plot_picture stacks the legend and all panels into one picture, which
 * draw_history_plot writes as a PNG. machine_plot narrows a plan to one machine, and
 * machine_bars_chart draws one figure's machines as bars.
 */
#include "results/history/history_plot.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "results/chart/chart_png.h"
#include "results/history/comparison.h"
#include "results/history/figure_interval.h"
#include "results/history/per_core_table.h"
#include "results/history/record_text.h"
#include "suite/grouping.h"

namespace {

// Tableau's ten, less grey and olive, which read poorly on white.
constexpr uint32_t palette[] = {0x1f77b4, 0xd62728, 0x2ca02c, 0x9467bd, 0xff7f0e, 0x8c564b, 0xe377c2, 0x17becf};

// These are the shades for text, labels, the value grid, the frame and the grey legend keys, kept
// apart from the series palette.
constexpr uint32_t ink = 0x1a1a1a, label_ink = 0x404040, grid = 0xe6e6e6, frame = 0x8c8c8c, mark_grey = 0x737373;

// Lines and bars in a pale shade and labels in a dark one, so the points' own
// colour appears nowhere else.
uint32_t mixed(uint32_t colour, double keep, double white) {
  // Each channel becomes channel × keep + 255 × white, capped at 255: pale maps a channel of 0 to
  // 140 and 255 to 255, while dark maps 200 to 140.
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const double channel = ((colour >> shift) & 0xff) * keep + 255 * white;
    out |= static_cast<uint32_t>(std::lround(std::min(channel, 255.0))) << shift;
  }
  return out;
}
uint32_t pale(uint32_t colour) { return mixed(colour, 0.45, 0.55); }
uint32_t dark(uint32_t colour) { return mixed(colour, 0.7, 0); }

std::string panel_title(const Record& record) {
  std::string noun = record.unit;
  if (record.unit == "MB/s") noun = "memory bandwidth";
  if (record.unit == "FPS") noun = "factorizations per second";
  if (record.unit == "DPS") noun = "digits of pi per second";
  const auto* bandwidth = std::get_if<BandwidthSettings>(&record.settings);
  if (bandwidth != nullptr && !bandwidth->copy.empty()) noun = bandwidth->copy + " copy " + noun;
  std::string title = record.program + ": " + noun;
  if (bandwidth != nullptr && !bandwidth->figure.empty()) title += ", " + bandwidth->figure + " of the copies";
  if (per_core(record)) title += ", one processor at a time (mean)";
  const auto* pi = std::get_if<PiDigitsSettings>(&record.settings);
  if (pi != nullptr && pi->digits) title += ", " + grouped(static_cast<long long>(*pi->digits)) + " digits";
  return title;
}

std::string machine_label(const Machine& machine) { return machine.host.empty() ? machine.processor : machine.host; }

// ", 2 threads" where the run asked for a count of threads.
std::string threads_suffix(const Record& record) {
  const ThreadSetting threads = thread_setting(record.settings);
  if (threads.per_processor || threads.count == 1) return "";
  return ", " + std::to_string(threads.count) + " threads";
}

// The step between two labels of the time axis: the shortest that gives at
// most six of them.
std::time_t time_step(std::time_t span) {
  // The first step giving six labels or fewer is chosen: a 10-day span gives 864000 / 86400 = 10
  // at one day, so two days (5) is chosen. Spans of seven years or more fall back to a year.
  static constexpr std::time_t label_steps[] = {60, 300, 900, 3600, 3 * 3600, 6 * 3600, 12 * 3600, 86400, 2 * 86400,
                                           7 * 86400, 14 * 86400, 30 * 86400, 91 * 86400, 365 * 86400};
  for (const std::time_t candidate : label_steps)
    if (span / candidate <= 6) return candidate;
  return label_steps[std::size(label_steps) - 1];
}


// Where a chart's values lie, and the room around it for its labels, in
// proportion to its text.
struct Frame {
  // area is where values are drawn; text is the label size from which the margins are scaled.
  ChartBox area;
  double text = 0;
};

Frame frame_of(const ChartStyle& style) {
  const double t = style.text;
  // The top leaves room for the chart's own title only when the chart is self-contained. With
  // page_style (480 × 280, text 15), the area is 370.5 × 217, starting at (97.5, 12).
  const double top = (style.self_contained ? 2.6 * t : 0) + 0.8 * t;
  const double left = 6.5 * t, bottom = 3.4 * t, right = 0.8 * t;
  return {{left, top, style.width - left - right, style.height - top - bottom}, t};
}

Chart chart_of(const ChartStyle& style, const std::string& title) {
  Chart chart;
  chart.width = style.width;
  chart.height = style.height;
  chart.label = title;
  // The title is drawn only in a self-contained chart, but label is set either way.
  if (style.self_contained)
    chart.shapes.push_back(ChartText{0, 1.5 * style.text, title, style.text + 3, Anchor::start, ink, true});
  return chart;
}

// A crisp one-pixel line: on a pixel's middle.
double crisp(double at) { return std::round(at) + 0.5; }

// The value grid between `low` and `high` over the frame's area, its labels
// on the left and the unit along it.
void value_axis(Chart& chart, const Frame& f, double low, double high, const std::string& unit) {
  const ChartBox& a = f.area;
  // nice_step is asked for about five steps over the range.
  const double step = nice_step(high - low, 5);
  const int decimals = step_decimals(step);
  // Ticks start at the first multiple of step at or above low; the 1e-9 tolerance keeps a tick
  // that rounding puts a hair above high.
  for (double v = std::ceil(low / step) * step; v <= high + step * 1e-9; v += step) {
    // y grows downward, so high maps to the area's top and low to its bottom.
    const double y = crisp(a.y + a.height * (high - v) / (high - low));
    chart.shapes.push_back(ChartLine{{{a.x, y}, {a.x + a.width, y}}, grid, 1});
    chart.shapes.push_back(ChartText{a.x - 0.5 * f.text, y + 0.35 * f.text, grouped(v, decimals), f.text, Anchor::end,
                                     label_ink});
  }
  chart.shapes.push_back(ChartText{1.2 * f.text, a.y + a.height / 2, unit, f.text, Anchor::middle, ink, false, true});
}

void frame_box(Chart& chart, const Frame& f) {
  chart.shapes.push_back(ChartRect{f.area, std::nullopt, frame, ""});
  // The area is recorded in chart.areas as well as drawn as an outline.
  chart.areas.push_back(f.area);
}

// The width of a label, near enough to keep labels apart.
double text_width(const std::string& text, double size) { return 0.62 * size * static_cast<double>(text.size()); }

constexpr double point_inset = 16;  // keeps the first and last points off the frame

double x_of(const HistoryPlot& plot, const ChartBox& area, std::time_t time) {
  // When last is not after first, every time maps to the middle of the area.
  if (plot.last <= plot.first) return area.x + area.width / 2;
  // Otherwise times map linearly between points 16 pixels inside each side: in a 370.5-wide area
  // starting at 97.5, first lands at 113.5 and last at 452.
  return area.x + point_inset +
         (area.width - 2 * point_inset) * static_cast<double>(time - plot.first) /
             static_cast<double>(plot.last - plot.first);
}

void time_axis(Chart& chart, const HistoryPlot& plot, const Frame& f) {
  const ChartBox& a = f.area;
  const std::time_t step = plot.time_step;
  // A step of zero or less draws no time axis.
  if (step <= 0) return;
  // Steps under a day are labelled with month, day and time, longer ones with the date alone, both
  // in UTC through gmtime_r.
  const char* format = step < 86400 ? "%m-%d %H:%M" : "%Y-%m-%d";
  // Labels no closer than their own width: every n-th tick is labelled.
  const double tick_gap = x_of(plot, a, plot.first + step) - x_of(plot, a, plot.first);
  const double label_width = text_width(step < 86400 ? "12-31 23:59" : "2026-12-31", f.text) * 1.2;
  // At text 12 a date label is about 10 × 0.62 × 12 × 1.2 ≈ 89 wide, so ticks 40 apart give every
  // = 3 and every third tick is labelled; each tick still gets its grid line.
  const long every = tick_gap > 0 ? std::max(1L, static_cast<long>(std::ceil(label_width / tick_gap))) : 1;
  long index = 0;
  // Ticks fall on multiples of step, starting from the first at or after plot.first, which
  // plan_history_plot already rounds down to a multiple.
  for (std::time_t t = (plot.first + step - 1) / step * step; t <= plot.last; t += step, ++index) {
    const double x = x_of(plot, a, t);
    chart.shapes.push_back(ChartLine{{{crisp(x), a.y}, {crisp(x), a.y + a.height}}, grid, 1});
    if (index % every != 0) continue;
    std::tm parts{};
    char label[32] = "";
    gmtime_r(&t, &parts);
    std::strftime(label, sizeof label, format, &parts);
    // A label at either end stays inside the chart.
    const double half = text_width(label, f.text) / 2;
    const double at = std::clamp(x, half, chart.width - half);
    chart.shapes.push_back(ChartText{at, a.y + a.height + 1.4 * f.text, label, f.text, Anchor::middle, label_ink});
  }
  chart.shapes.push_back(
      ChartText{a.x + a.width, a.y + a.height + 2.9 * f.text, "time (UTC)", f.text, Anchor::end, label_ink});
}

std::string core_type_label(const std::string& core_type) {
  // Known core types get their common names; unknown types are shown as they are, and an empty
  // type is shown as "processors".
  if (core_type == "core") return "P-cores";
  if (core_type == "atom") return "E-cores";
  return core_type.empty() ? "processors" : core_type;
}

Chart key_chart(ChartShape key) {
  Chart chart;
  // The key is a 22-pixel square, so legend keys centre on (11, 11).
  chart.width = chart.height = 22;
  chart.shapes.push_back(std::move(key));
  return chart;
}

constexpr double margin = 24, title_height = 44, legend_row = 22;

// A panel's values span its points and their intervals, with room above and below.
void scale(PlotPanel& panel) {
  // Interval ends count as values, so an interval reaching past the points stays inside the panel.
  double low = INFINITY, high = -INFINITY;
  for (const PlotSeries& series : panel.series)
    for (const PlotPoint& point : series.points) {
      low = std::min(low, point.interval ? std::min(point.figure, point.interval->low) : point.figure);
      high = std::max(high, point.interval ? std::max(point.figure, point.interval->high) : point.figure);
    }
  // Equal low and high get a span of a tenth of the value, at least 1: a lone point at 50 gives a
  // span of 5 and bounds of 49.4 to 50.6.
  const double span = high > low ? high - low : std::max(std::fabs(high) * 0.1, 1.0);
  panel.low = low - 0.12 * span;
  panel.high = high + 0.12 * span;
}

}  // namespace

// Panels in the picture are 1200 less both margins wide, so with the margins beside them the
// picture is 1200 wide.
const ChartStyle picture_style{1200 - 2 * margin, 300, 12, true};
const ChartStyle page_style{480, 280, 15, false};

// Styles cycle through 8 colours and 5 markers, so a colour-and-marker pair repeats only after 40
// styles.
uint32_t series_colour(size_t style) { return palette[style % std::size(palette)]; }

uint32_t core_type_colour(const std::string& core_type) {
  if (core_type == "core") return 0x1f77b4;
  if (core_type == "atom") return 0xff7f0e;
  return 0x2ca02c;
}

MarkerShape series_marker(size_t style) {
  constexpr MarkerShape shapes[] = {MarkerShape::circle, MarkerShape::square, MarkerShape::triangle,
                                    MarkerShape::diamond, MarkerShape::cross};
  return shapes[style % std::size(shapes)];
}

HistoryPlot plan_history_plot(const History& history) {
  HistoryPlot plot;
  const std::vector<const Record*> ordered = by_time(history);
  if (ordered.empty()) return plot;
  // Times 1000 and 5000 span 4000 s, and 900 s is the first step giving six labels or fewer; first
  // rounds down to 900 and last up to 5400, past the last time.
  plot.time_step = time_step(ordered.back()->time - ordered.front()->time);
  plot.first = ordered.front()->time / plot.time_step * plot.time_step;
  plot.last = (ordered.back()->time / plot.time_step + 1) * plot.time_step;

  std::map<std::string, size_t> style_index, panel_index;
  std::map<std::pair<size_t, std::string>, size_t> series_index;  // by panel, machine and threads
  for (const Record* record : ordered) {
    // An unfinished run's rate is not the figure; the table notes it.
    if (unfinished(*record)) continue;
    const std::string series_key = machine_of(*record) + "|" + threads_suffix(*record);
    // Each machine and thread setting gets one style across all panels, numbered by first
    // appearance, so a machine keeps its colour and marker everywhere and legend[style] holds its
    // text.
    const auto [style, new_style] = style_index.emplace(series_key, plot.legend.size());
    if (new_style) plot.legend.push_back(machine_text(record->machine) + threads_suffix(*record));
    const std::string panel_key = figure_of(*record);
    const auto [panel, new_panel] = panel_index.emplace(panel_key, plot.panels.size());
    if (new_panel) plot.panels.push_back({panel_title(*record), record->unit, 0, 0, {}});
    PlotPanel& p = plot.panels[panel->second];
    // Series are keyed by panel and style key, so each panel has its own series for a machine
    // while sharing that machine's style.
    const auto [series, new_series] = series_index.emplace(std::make_pair(panel->second, series_key), p.series.size());
    if (new_series)
      p.series.push_back({machine_of(*record), style->second, machine_label(record->machine) + threads_suffix(*record), {}});
    // flagged comes from disturbed, and noisy from the record itself.
    PlotPoint point{record->time, record->figure, std::nullopt, record->noisy, disturbed(*record)};
    point.interval = interval_of(*record);
    p.series[series->second].points.push_back(point);
  }


  // Bounds are set only once every point is in.
  for (PlotPanel& panel : plot.panels) scale(panel);
  for (const PerCoreTable& table : per_core_runs(history)) {
    const Record* run = table.run;
    CoreBarPanel panel;
    panel.machine = machine_of(*run);
    panel.title = run->program + ": each processor alone, " + machine_label(run->machine) + ", " + minute_text(run->time);
    panel.unit = run->unit;
    // Bars go P-cores first, then E-cores, each in the run's own order; the third pass, with the
    // empty string, gathers every type other than core and atom.
    for (const char* type : {"core", "atom", ""})
      for (const ProcessorEntry& entry : run->per_processor) {
        const bool other = *type == '\0' && entry.core_type != "core" && entry.core_type != "atom";
        if (entry.core_type != type && !other) continue;
        panel.bars.push_back({entry.processor, entry.core_type, entry.figure, entry.state});
        panel.high = std::max(panel.high, entry.figure.value_or(0));
      }
    // Bars reach at most 1/1.12 of the scale; a run with no positive figure gets a scale of 1.
    panel.high = panel.high > 0 ? panel.high * 1.12 : 1;
    plot.core_panels.push_back(panel);
  }
  return plot;
}

Chart panel_chart(const HistoryPlot& plot, const PlotPanel& panel, const ChartStyle& style) {
  Chart chart = chart_of(style, panel.title);
  const Frame f = frame_of(style);
  const ChartBox& a = f.area;
  value_axis(chart, f, panel.low, panel.high, panel.unit);
  time_axis(chart, plot, f);
  frame_box(chart, f);
  // Values map to y inside the area, with high at the top.
  const auto y_of = [&](double v) { return a.y + a.height * (panel.high - v) / (panel.high - panel.low); };
  // Lines and intervals under every point, so no line crosses a point.
  for (const PlotSeries& series : panel.series) {
    ChartLine line{{}, pale(series_colour(series.style)), 2};
    for (const PlotPoint& point : series.points) line.points.emplace_back(x_of(plot, a, point.time), y_of(point.figure));
    chart.shapes.push_back(line);
    // An interval is drawn as a 3-pixel vertical line in the series' pale shade, and only where it
    // has some width.
    for (const PlotPoint& point : series.points)
      if (point.interval && point.interval->low < point.interval->high) {
        const double x = x_of(plot, a, point.time);
        chart.shapes.push_back(
            ChartLine{{{x, y_of(point.interval->low)}, {x, y_of(point.interval->high)}}, line.colour, 3});
      }
  }
  // Markers go in a second pass after every series' lines, so no series' line covers another
  // series' marker.
  for (const PlotSeries& series : panel.series)
    for (const PlotPoint& point : series.points)
      chart.shapes.push_back(ChartMarker{x_of(plot, a, point.time), y_of(point.figure), series_marker(series.style),
                                         series_colour(series.style), point.noisy, point.flagged});
  if (style.self_contained) {
    // Which series is which, where a panel shows more than the legend tells.
    double label_y = a.y + 1.3 * f.text;
    for (const PlotSeries& series : panel.series) {
      chart.shapes.push_back(ChartText{a.x + a.width - 0.7 * f.text, label_y, series.label, f.text, Anchor::end,
                                       dark(series_colour(series.style))});
      label_y += 1.25 * f.text;
    }
  }
  return chart;
}

Chart core_bar_chart(const CoreBarPanel& panel, const ChartStyle& style) {
  Chart chart = chart_of(style, panel.title);
  const Frame f = frame_of(style);
  const ChartBox& a = f.area;
  value_axis(chart, f, 0, panel.high, panel.unit);
  // A slot per bar and a gap of one slot between core types.
  size_t slots = panel.bars.size();
  // Each change of core type adds a gap slot: core, core, atom, atom gives 4 bars and 1 gap, so 5
  // slots.
  for (size_t i = 1; i < panel.bars.size(); ++i) slots += panel.bars[i].core_type != panel.bars[i - 1].core_type;
  // Bars no wider than a machine of many processors would have them.
  const double slot = std::min(a.width / static_cast<double>(std::max<size_t>(slots, 1)), 5 * f.text);
  // Processor numbers no closer than their own width.
  const size_t digits = panel.bars.empty() ? 1 : std::to_string(panel.bars.back().processor).size();
  // Labels need the width of one digit more than the last bar's processor number: for processor
  // 23, "000" at text 12 is about 22 wide, so slots 10 wide give every = 3.
  const long every = std::max(1L, static_cast<long>(std::ceil(text_width(std::string(digits + 1, '0'), f.text) / slot)));
  const double bottom = a.y + a.height;
  double x = a.x;
  double group_start = x;
  for (size_t i = 0; i < panel.bars.size(); ++i) {
    const CoreBar& bar = panel.bars[i];
    if (i > 0 && bar.core_type != panel.bars[i - 1].core_type) x += slot;
    if (i == 0 || bar.core_type != panel.bars[i - 1].core_type) group_start = x;
    if (bar.figure) {
      // Bars rise from zero at the bottom: a figure of half of high reaches the middle of the
      // area.
      const double top = a.y + a.height * (panel.high - *bar.figure) / panel.high;
      chart.shapes.push_back(ChartRect{{x + slot * 0.15, top, slot * 0.7, bottom - top},
                                       core_type_colour(bar.core_type), std::nullopt,
                                       "processor " + std::to_string(bar.processor) + ": " +
                                           grouped(*bar.figure, 0) + " " + panel.unit});
    } else {
      // A processor without a figure shows its state text in place of a bar.
      chart.shapes.push_back(ChartText{x + slot / 2 + 0.35 * f.text, bottom - 0.5 * f.text, bar.state, f.text,
                                       Anchor::start, 0x737373, false, true});
    }
    // Labels are chosen by processor number, not by position, so a group need not start with a
    // label.
    if (bar.processor % every == 0)
      chart.shapes.push_back(ChartText{x + slot / 2, bottom + 1.3 * f.text, std::to_string(bar.processor), f.text,
                                       Anchor::middle, label_ink});
    x += slot;
    // At the last bar of a core type, the type's name is centred under its group, from group_start
    // to the group's end.
    if (i + 1 == panel.bars.size() || panel.bars[i + 1].core_type != bar.core_type)
      chart.shapes.push_back(ChartText{(group_start + x) / 2, bottom + 2.8 * f.text, core_type_label(bar.core_type),
                                       f.text, Anchor::middle, dark(core_type_colour(bar.core_type))});
  }
  frame_box(chart, f);
  return chart;
}

std::vector<LegendEntry> legend_entries(const HistoryPlot& plot, const std::vector<size_t>& styles) {
  std::vector<LegendEntry> entries;
  for (const size_t style : styles)
    entries.push_back({key_chart(ChartMarker{11, 11, series_marker(style), series_colour(style)}), plot.legend.at(style)});
  // The three keys after the series' keys explain the marker and line forms that any panel may
  // use.
  entries.push_back({key_chart(ChartMarker{11, 11, MarkerShape::circle, mark_grey, true}),
                     "noisy run (its median's interval wider than ±5%; before the interval, its spread above 10%)"});
  entries.push_back({key_chart(ChartLine{{{11, 3}, {11, 19}}, pale(mark_grey), 3}),
                     "95% interval of a run's median (beside a best-of figure, below it)"});
  entries.push_back({key_chart(ChartMarker{11, 11, MarkerShape::circle, mark_grey, false, true}),
                     "flagged run: busy, on battery, throttled or hot (see the table)"});
  return entries;
}

Chart plot_picture(const HistoryPlot& plot) {
  Chart picture;
  // The width is the panel width plus both margins; the height is known only after stacking.
  picture.width = picture_style.width + 2 * margin;
  picture.label = "Quorvist results";
  picture.shapes.push_back(ChartText{margin, margin + 24, "Quorvist results", 20, Anchor::start, ink, true});
  std::vector<size_t> styles(plot.legend.size());
  for (size_t i = 0; i < styles.size(); ++i) styles[i] = i;
  // Each legend entry takes a 22-pixel row below the title: three series give six entries, or 132
  // pixels.
  double top = margin + title_height;
  for (const LegendEntry& entry : legend_entries(plot, styles)) {
    place(picture, entry.key, margin, top);
    picture.shapes.push_back(ChartText{margin + 30, top + 15.5, entry.text, 13, Anchor::start, ink});
    top += legend_row;
  }
  top += margin;
  for (const PlotPanel& panel : plot.panels) {
    place(picture, panel_chart(plot, panel, picture_style), margin, top);
    top += picture_style.height + margin;
  }
  for (const CoreBarPanel& panel : plot.core_panels) {
    place(picture, core_bar_chart(panel, picture_style), margin, top);
    top += picture_style.height + margin;
  }
  // The picture ends one margin below the last panel.
  picture.height = top;
  return picture;
}

std::string draw_history_plot(const HistoryPlot& plot, const std::string& png_file) {
  return write_chart_png(plot_picture(plot), png_file);
}

HistoryPlot machine_plot(const HistoryPlot& plot, const std::string& machine) {
  // The copy keeps the full plan's time span, step and legend, so one machine's axes and styles
  // match the whole picture.
  HistoryPlot one = plot;
  one.panels.clear();
  one.core_panels.clear();
  for (const PlotPanel& panel : plot.panels) {
    PlotPanel own = panel;
    own.series.clear();
    for (const PlotSeries& series : panel.series)
      if (series.machine == machine) own.series.push_back(series);
    if (own.series.empty()) continue;
    // Bounds are recomputed from the machine's own series, and panels where it has no series are
    // dropped.
    scale(own);
    one.panels.push_back(own);
  }
  for (const CoreBarPanel& panel : plot.core_panels)
    if (panel.machine == machine) one.core_panels.push_back(panel);
  return one;
}

namespace {

// A machine's bar: the baseline's dark, the others' blue; a run without
// conditions pale with an outline in that colour, so that it shows in print
// and to a reader who cannot tell the shades apart.
ChartRect machine_bar(const ChartBox& box, bool baseline, bool older, const std::string& tip) {
  const uint32_t colour = baseline ? 0x555555 : 0x1f77b4;
  // A run with conditions is filled in the full colour without an outline; one without conditions
  // gets a pale fill outlined in that colour.
  if (!older) return ChartRect{box, colour, std::nullopt, tip};
  return ChartRect{box, baseline ? 0xd9d9d9 : 0xc6dbef, colour, tip};
}

}  // namespace

Chart machine_bars_chart(const FigureMachines& figure, const std::map<std::string, std::string>& names,
                         const ChartStyle& style) {
  Chart chart;
  chart.width = style.width;
  chart.label = figure.heading;
  const double t = style.text;
  double high = 0;
  // Bar lengths are shares of the largest figure; with no positive figure the scale is 1, and a
  // figure that is not positive gives a length of 0.
  for (const MachineFigure& entry : figure.machines) high = std::max(high, entry.run->figure);
  if (!(high > 0)) high = 1;
  double y = 0.2 * t;
  bool any_older = false;
  for (const MachineFigure& entry : figure.machines) {
    // The baseline is recognised by address, so figure.baseline must point into figure.machines.
    const bool baseline = &entry == figure.baseline;
    const bool older = !entry.run->conditions;
    any_older |= older;
    std::string figure_part = ": " + figure_text(*entry.run);
    if (baseline) figure_part += older ? ", the baseline (older version)" : ", the baseline";
    else if (entry.ratio) figure_part += ", " + figure_ratio_text(entry);
    // A name too long for the line is cut; the tables below give it whole.
    std::string name = names.at(entry.machine);
    // room is the number of characters that fit the width: 480 at text 15 gives 480 / 9.3, or 51.
    const size_t room = static_cast<size_t>(style.width / (0.62 * t));
    // A long name is cut to room, less the figure part, less 3, and "..." is added; where the
    // figure part leaves four characters or fewer, one is kept.
    if (name.size() + figure_part.size() > room) name = name.substr(0, room > figure_part.size() + 4 ? room - figure_part.size() - 3 : 1) + "...";
    const std::string label = name + figure_part;
    chart.shapes.push_back(ChartText{0, y + 1.1 * t, label, t, Anchor::start, ink, baseline});
    const double length = std::max(0.0, style.width * entry.run->figure / high);
    chart.shapes.push_back(machine_bar({0, y + 1.5 * t, length, 1.3 * t}, baseline, older, label));
    // Each entry takes 3.2 text heights, plus 1.5 more where it has notes.
    y += 3.2 * t;
    const std::string notes = figure_notes(entry);
    if (!notes.empty()) {
      // Its baseline far enough below the bar that capitals clear it.
      chart.shapes.push_back(ChartText{0, y + 0.9 * t, notes, t, Anchor::start, 0xb00020});
      y += 1.5 * t;
    }
  }
  // A key for the pale, outlined bars appears once, below all entries, and only when some run has
  // no conditions.
  if (any_older) {
    chart.shapes.push_back(machine_bar({0, y + 0.2 * t, 2 * t, 0.9 * t}, false, true, ""));
    chart.shapes.push_back(ChartText{2.5 * t, y + t, "pale, outlined: no conditions (older version)", t,
                                     Anchor::start, label_ink});
    y += 1.6 * t;
  }
  // The chart's height is where the last row ended.
  chart.height = y;
  return chart;
}
