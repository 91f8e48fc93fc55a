#pragma once
#include <optional>
#include <string>
#include <vector>

#include "results/record/record.h"
#include "suite/median_interval.h"

// How sure a figure is: the 95% interval of its run's median, as every view
// shows it and as the comparisons judge a change by.

// The median of the run's samples; a record without samples, its recorded
// median, else its figure.
double run_median(const Record& record);

// The interval the record carries; a record older than the interval, the one
// its kept samples give (six or more); nothing for fewer samples or none.
std::optional<MedianInterval> interval_of(const Record& record);

// "±0.8%" (half_width_text), or no_interval_text.
std::string figure_interval_text(const Record& record);

// The same for a processor of a per-core run: the interval its entry keeps,
// else (older records) the one its samples give.
std::string processor_interval_text(const ProcessorEntry& entry);

// The interval of the ratio now / before of two runs' medians, as the
// natural logarithm's half-width: the two intervals' half-widths (in logs)
// added in quadrature, widened to the run-to-run spread where `comparable`
// (the medians of earlier comparable runs, two or more) shows a larger one.
// Nothing when either run has no interval.
std::optional<double> log_ratio_half_width(const Record& before, const Record& now,
                                           const std::vector<double>& comparable);

// The smallest change the history calls faster or slower.
constexpr double smallest_change = 0.01;
