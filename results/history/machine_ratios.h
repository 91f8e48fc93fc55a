#pragma once
#include <optional>
#include <string>
#include <vector>

#include "results/history/history.h"

// Machines side by side against one of them, the baseline: for each figure
// (a program and its settings, kind_of), each machine's figure and its ratio
// to the baseline's, and per machine the geometric mean of those ratios.

// The baseline a user named: a host name only one machine has, or 8 or more
// leading hex digits of one machine's id. `machine` is its machine_of key;
// empty, with `error` listing the machines, when the name fits none or
// several.
struct BaselineChoice {
  std::string machine;
  std::string error;
};
BaselineChoice choose_baseline(const History& history, const std::string& name);

// A machine's figure: its latest complete run that nothing disturbed, else
// its latest run, whose flags are then shown with it.
struct MachineFigure {
  std::string machine;  // machine_of
  const Record* run = nullptr;
  bool disturbed = false;
  std::optional<double> ratio;  // to the baseline's figure, where the baseline has one
};

struct FigureMachines {
  std::string kind;     // kind_of
  std::string heading;  // settings_text and the unit
  std::vector<MachineFigure> machines;  // by machine name
  const MachineFigure* baseline = nullptr;  // into `machines`, where the baseline ran this figure
};

// A machine's ratios over the figures it shares with the baseline, one per
// program and setting: a per-core run's mean does not count beside the same
// program's figure of all processors.
struct OverallRatio {
  std::string machine;
  size_t figures = 0;  // 0: it shares none
  double geometric_mean = 0, lowest = 0, highest = 0;
  bool older_records = false;  // some of its figures come from runs without conditions
};

struct MachineComparison {
  std::string baseline;  // machine_of
  std::vector<FigureMachines> figures;  // by heading
  std::vector<OverallRatio> overall;  // every machine but the baseline, by name
};

MachineComparison compare_machines(const History& history, const std::string& baseline);

// What stands beside a machine's figure: the flags of a disturbed or
// unfinished run, and "conditions not recorded (an older version)".
std::string figure_notes(const MachineFigure& figure);

// "the baseline, vm (id 3f9e1b7c): each machine's latest run that nothing
// disturbed, else its latest, flagged" and the like, for a view's heading.
std::string baseline_text(const History& history, const MachineComparison& comparison);

// Every figure's machines with their ratios, then each machine's overall
// line, as text.
std::string ratios_table(const History& history, const MachineComparison& comparison);

// "1.21×"
std::string ratio_text(double ratio);

// A figure's ratio to the baseline's, marked "1.21× (older version)" where
// its run recorded no conditions; "" where it has no ratio.
std::string figure_ratio_text(const MachineFigure& figure);

// "1.21× the baseline over 3 figures (lowest 0.95×, highest 1.38×)", or that
// it shares no figure with the baseline.
std::string overall_text(const OverallRatio& overall);
