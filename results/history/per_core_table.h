#pragma once
#include <string>

#include "results/history/history.h"

// For each machine with a per-core run (Glenwarp.elf --per-core), its latest
// one as a table: one row per processor with its core, core type and figure
// (or why it was not measured) beside the same processor's figure in the
// machine's previous per-core run, then the highest and lowest. "" when no
// record is a per-core run.
std::string per_core_tables(const History& history);

// The latest per-core run of each machine with one, in by_machine's order.
std::vector<const Record*> latest_per_core_runs(const History& history);
