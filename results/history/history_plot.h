#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "results/history/history.h"

// The plot of a history: one panel per kind of figure (one program's figure
// in one unit), one series per machine in each, over a time axis that all
// panels share; runs that did not finish are left out. Planned first, so that
// checks can see where everything lies.

struct PlotPoint {
  std::time_t time = 0;
  double figure = 0;
  std::optional<double> low;  // the bottom of the run's range, where it has a spread
  bool noisy = false;
  bool flagged = false;  // disturbed while measuring (busy, on battery, throttled, hot)
};

struct PlotSeries {
  size_t style = 0;  // index into HistoryPlot::legend: its colour and marker
  std::string label;
  std::vector<PlotPoint> points;  // in time order
};

struct PlotBox {
  double x = 0, y = 0, width = 0, height = 0;
};

struct PlotPanel {
  std::string title;
  std::string unit;
  PlotBox area;  // the framed area the points lie in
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
  std::string title;
  std::string unit;
  PlotBox area;
  double high = 0;  // the value at the area's top; the bottom is 0
  std::vector<CoreBar> bars;  // grouped by core type: P-cores, E-cores, then the others
};

struct HistoryPlot {
  int width = 0, height = 0;
  // One entry per series that some panel holds (a machine, or a machine and
  // a thread count), in the order of their first record; a series has the
  // same colour and marker in every panel, and no two in a panel share them.
  std::vector<std::string> legend;
  // The times at the areas' left and right ends: the runs' first and last
  // times widened to whole steps between the time axis's labels, so that even
  // runs minutes apart get labelled times.
  std::time_t first = 0, last = 0, time_step = 0;
  std::vector<PlotPanel> panels;
  std::vector<CoreBarPanel> core_panels;  // below the panels over time
};

HistoryPlot plan_history_plot(const History& history);

// Draws the plan into a PNG file with cairo: axes with ticks and units, a
// legend of the series and the marks, each run a point (hollow when noisy,
// ringed in black when flagged) with a bar over its range, each series joined
// by a line. Returns "" or why
// the file could not be written.
std::string draw_history_plot(const HistoryPlot& plot, const std::string& png_file);

// 0xRRGGBB of a core type's bars: "core", "atom", and "" (no type named).
uint32_t core_type_colour(const std::string& core_type);

// 0xRRGGBB of a series' points, exactly as drawn (without anti-aliasing);
// lines, bars and anything else in the picture use other colours.
uint32_t series_colour(size_t style);

enum class MarkerShape { circle, square, triangle, diamond, cross };

// Colours repeat after eight series and shapes after five, so the pair is
// another for each of the first forty.
MarkerShape series_marker(size_t style);
