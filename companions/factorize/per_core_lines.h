#pragma once
#include <optional>
#include <string>
#include <vector>

#include "companions/factorize/processor_layout.h"
#include "suite/median_interval.h"

// One processor's part of a per-core run.
struct ProcessorFigure {
  ProcessorSlot slot;
  bool pinned = true;             // false: the system refused to pin the thread to it
  std::optional<double> figure;   // factorizations per second; nothing when not measured
  double spread = 0;              // of its samples' rates
  std::string interval = no_interval_text;  // of its samples' median, "+-0.8%"
};

// One line per processor, in order: "processor 3  core 2-3  E-core  11,900
// FPS  +-1.2%", or "processor 4  offline: not measured".
std::vector<std::string> per_core_lines(const std::vector<ProcessorFigure>& figures);

// The highest and lowest figure, over all and, on a hybrid part, per core
// type: "highest: processor 0, 12,345 FPS; lowest: processor 1, 11,900 FPS
// (3.6% below)". Empty when nothing was measured.
std::vector<std::string> extremes_lines(const std::vector<ProcessorFigure>& figures);

// The last line, in the form the front end cuts after its first ":":
// "Factorizations per second, one processor at a time: lowest 11,900 (cpu1),
// highest 12,345 (cpu0)"; the failure line when nothing was measured.
std::string per_core_result_line(const std::vector<ProcessorFigure>& figures);
