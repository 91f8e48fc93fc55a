#pragma once
#include <optional>
#include <string>

#include "results/record/record.h"

// What a run's energy says about its figure, as every view shows it.

// The run's energy where its counters could be read; nothing for a record
// without energy or whose counters were closed to it.
const RunEnergy* readable_energy(const Record& record);

// The figure's work per joule of the packages' energy: the figure (work per
// second) over the mean watts of its timed work. For a pi run it is digits
// per joule. Nothing without readable energy.
std::optional<double> figure_per_joule(const Record& record);

// "5,230 factorizations per joule", "412 MB per joule", "35.2 J per million
// digits"; energy_root_only_text where the counters were closed to the run;
// "" where the record has no energy.
std::string energy_text(const Record& record);
