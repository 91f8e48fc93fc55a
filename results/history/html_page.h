#pragma once
#include <string>

#include "results/history/history.h"
#include "results/history/machine_ratios.h"

// One self-contained page to mail or post: each machine with its description
// and the conditions of its latest run, each program and settings as a table
// (a row per machine) and a chart, and each machine's latest per-core run.
// Nothing is fetched: the charts are inline SVG and the style is in the page.
// Every text from a record is escaped. No chart or table is split across
// printed pages, and at 390 pixels wide nothing is wider than the screen.
std::string html_page(const History& history, const MachineComparison& against);
