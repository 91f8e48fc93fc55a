#pragma once
#include <string>

#include "results/chart/chart.h"

// Draws the chart with cairo into a PNG file of its size, on white. Returns
// "" or why the file could not be written.
std::string write_chart_png(const Chart& chart, const std::string& png_file);
