#pragma once
#include <string>
#include <vector>

#include "results/record/record.h"

// What else moved between two runs whose figures moved: the frequency of the
// measuring processors (medians 3% or more apart), the hottest temperature
// (5 °C or more), others' share of the measuring processors' time (1% of it
// or more) and the throttle count, each in numbers: "frequency 12% lower
// than the last run: 1.80 against 2.05 GHz". Only what both records know;
// empty where nothing else moved.
std::vector<std::string> run_causes(const Record& before, const Record& now);
