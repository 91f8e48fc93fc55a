#pragma once
#include <ctime>
#include <string>

#include "results/history/history.h"

// The history as a table: one row per run, grouped by machine, each row with
// its change against the latest earlier run it may be compared with (see
// compare_runs), marked as within the noise, faster, slower or unjudged, and
// notes (the run's flags with their reasons, incomplete, what differs, a new
// memory size, conditions unknown); a legend for the marks shown. "" for an
// empty history.
std::string history_table(const History& history);

// The runs recorded at or after `since`, each beside the run compare_runs sets
// it beside (which may be older than `since`).
std::string since_table(const History& history, std::time_t since);
