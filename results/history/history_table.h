#pragma once
#include <ctime>
#include <string>

#include "results/history/history.h"

// The history as a table: one row per run, grouped by machine, each row with
// its change against the previous run of the same kind on the same machine,
// "~" after the change where it lies within the two runs' noise, and notes
// (noisy, incomplete, a new kernel or memory size). "" for an empty history.
std::string history_table(const History& history);

// The runs recorded at or after `since`, each beside the previous run of the
// same kind on the same machine (which may be older than `since`).
std::string since_table(const History& history, std::time_t since);
