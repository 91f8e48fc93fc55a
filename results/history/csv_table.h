#pragma once
#include <string>

#include "results/history/history.h"

// The history for a spreadsheet or a script: a header row, then a row per
// run in time order (a per-core run a row per processor), always the same
// columns. Numbers are plain ("." and no grouping), times ISO 8601 UTC,
// fields quoted as RFC 4180 asks, lines ended by CR LF. A text that a
// spreadsheet would take for a formula (it begins with =, +, -, @, a tab or
// a carriage return) is led by an apostrophe.
std::string csv_table(const History& history);
