#pragma once
#include <string>

#include "results/chart/chart.h"

// `text` with &, <, >, " and ' as character references, for HTML and SVG alike.
std::string escaped(const std::string& text);

// The chart as inline SVG, scaled to its container by its viewBox.
std::string svg_chart(const Chart& chart);
