#pragma once
#include <string>

#include "results/history/history_plot.h"

// Charts as inline SVG for the shared page: drawn from the same plans as the
// PNG plot, scaled to the page's width by their viewBox, every text escaped.

// `text` with &, <, >, " and ' as character references, for HTML and SVG alike.
std::string escaped(const std::string& text);

// A panel of figures over time, between the plot's first and last times.
std::string svg_panel(const HistoryPlot& plot, const PlotPanel& panel);

// A per-core run's bars, grouped by core type.
std::string svg_core_bars(const CoreBarPanel& panel);

// A series' marker alone, to stand before its name in a legend.
std::string svg_marker(size_t style);
