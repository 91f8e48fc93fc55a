#pragma once
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "results/chart/chart.h"
#include "results/history/history.h"
#include "results/history/machine_ratios.h"
#include "suite/median_interval.h"

// The plot of a history: one panel per kind of figure (one program's figure
// in one unit), one series per machine in each, over a time axis that all
// panels share; runs that did not finish are left out. The plan holds what is
// shown; the charts below lay it out, once, for the PNG picture and the page
// alike.

struct PlotPoint {
  std::time_t time = 0;
  double figure = 0;
  // The 95% interval of the run's median, where it has one; beside a best-of
  // figure it lies below the point, as the median does.
  std::optional<MedianInterval> interval;
  bool noisy = false;
  bool flagged = false;  // disturbed while measuring (busy, on battery, throttled, hot)
};

struct PlotSeries {
  std::string machine;  // machine_of
  size_t style = 0;  // index into HistoryPlot::legend: its colour and marker
  std::string label;
  std::vector<PlotPoint> points;  // in time order
};

struct PlotPanel {
  std::string title;
  std::string unit;
  double low = 0, high = 0;  // the values at the area's bottom and top
  std::vector<PlotSeries> series;
};

// One bar of a per-core chart: a processor's figure, or why it has none.
struct CoreBar {
  int processor = 0;
  std::string core_type;         // "core", "atom" or "": bars are grouped by it
  std::optional<double> figure;
  std::string state;             // "offline", "not allowed", ... where there is no figure
};

// The latest per-core run of a machine as a bar chart, one bar per
// processor, the bars of one core type side by side.
struct CoreBarPanel {
  std::string machine;  // machine_of
  std::string title;
  std::string unit;
  double high = 0;  // the value at the area's top; the bottom is 0
  std::vector<CoreBar> bars;  // grouped by core type: P-cores, E-cores, then the others
};

struct HistoryPlot {
  // One entry per series that some panel holds (a machine, or a machine and
  // a thread count), in the order of their first record; a series has the
  // same colour and marker in every panel, and no two in a panel share them.
  std::vector<std::string> legend;
  // The times at the areas' left and right ends: the runs' first and last
  // times widened to whole steps between the time axis's labels, so that even
  // runs minutes apart get labelled times.
  std::time_t first = 0, last = 0, time_step = 0;
  std::vector<PlotPanel> panels;
  std::vector<CoreBarPanel> core_panels;  // one per machine with a per-core run, in per_core_runs' order
};

HistoryPlot plan_history_plot(const History& history);

// The size a chart is laid out at and its text's: the picture's charts are
// read at their own size, the page's are scaled to the screen, down to 390
// pixels wide, where their text must still read.
struct ChartStyle {
  double width = 0, height = 0, text = 0;
  // The chart names itself and its series; on the page the heading and the
  // legend beside it do.
  bool self_contained = false;
};
extern const ChartStyle picture_style;
extern const ChartStyle page_style;

// A panel: its value grid and labels, the time axis, each series' line and
// intervals under its points (hollow when noisy, ringed in black when flagged).
Chart panel_chart(const HistoryPlot& plot, const PlotPanel& panel, const ChartStyle& style);

// A per-core run's bars from zero, grouped by core type.
Chart core_bar_chart(const CoreBarPanel& panel, const ChartStyle& style);

// The panels, and the per-core chart, of one machine alone, each panel's
// values spanning that machine's points.
HistoryPlot machine_plot(const HistoryPlot& plot, const std::string& machine);

// One figure on every machine: a bar from zero for each, labelled with its
// figure, its ratio to the baseline and any flags; the baseline's bar dark.
// A run without conditions has a pale, outlined bar and its ratio marked
// "(older version)", and a key under the bars says so. As tall as its
// machines need.
Chart machine_bars_chart(const FigureMachines& figure, const std::map<std::string, std::string>& names,
                         const ChartStyle& style);

// A legend's line: its key (a marker or a range bar) and what it means.
struct LegendEntry {
  Chart key;
  std::string text;
};

// The series named by `styles`, then the marks a panel may show.
std::vector<LegendEntry> legend_entries(const HistoryPlot& plot, const std::vector<size_t>& styles);

// The whole picture: a title, the legend of every series and mark, then every
// panel and per-core chart, one under the other.
Chart plot_picture(const HistoryPlot& plot);

// Draws plot_picture into a PNG file. Returns "" or why the file could not be written.
std::string draw_history_plot(const HistoryPlot& plot, const std::string& png_file);

// 0xRRGGBB of a core type's bars: "core", "atom", and "" (no type named).
uint32_t core_type_colour(const std::string& core_type);

// 0xRRGGBB of a series' points, exactly as drawn (without anti-aliasing);
// lines, bars and anything else in the picture use other colours.
uint32_t series_colour(size_t style);

// Colours repeat after eight series and shapes after five, so the pair is
// another for each of the first forty.
MarkerShape series_marker(size_t style);
