#pragma once
#include <string>
#include <vector>

#include "results/history/history.h"
#include "results/history/table.h"

// The latest per-core run (Glenwarp.elf --per-core) of a machine: a row per
// processor with its core, core type, figure and its interval (or why it was
// not measured) beside the same processor's figure in the machine's previous
// per-core run.
struct PerCoreTable {
  const Record* run = nullptr;
  const Record* earlier = nullptr;  // nullptr for a machine's first
  std::string heading;  // "Per-core run of 2025-01-02 03:04 UTC on vm: AMD EPYC, ..., beside the run of ..."
  Table table;  // a row per processor
  std::string extremes;  // "highest: processor 0, 12,345 FPS; lowest: ..."; "" when none was measured
};

// One table for each machine with a per-core run, in by_machine's order.
std::vector<PerCoreTable> per_core_runs(const History& history);

// The tables as text, the extremes under each; "" when there are none.
std::string per_core_tables(const History& history);
