#pragma once
#include <vector>

#include "results/chart/chart.h"
#include "results/conditions/run_trace.h"
#include "results/history/history_plot.h"

// A run's trace as strips over one time axis: the measuring processors'
// frequency, the hottest temperature, others' load and the packages' power,
// each only where the trace has it. Each strip is a band from the lowest to
// the highest value of each stretch, so that a dip shows, with a line through
// the medians. An empty chart (no size) for an empty trace.
Chart trace_chart(const std::vector<TracePoint>& trace, const ChartStyle& style);
