#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "results/history/history.h"

// How the history's texts show a record's parts.

// "2025-01-02 03:04" (UTC).
std::string minute_text(std::time_t at);

// "21,530 MB/s": the figure rounded to a whole number, grouped.
std::string figure_text(const Record& record);

// Whether a view lists the flag among a run's notes: not "no interval" (nor
// the older "no noise estimate"), which only repeats the interval's place.
bool shown_in_notes(const RecordFlag& flag);

// What was measured: "best of 6 copies of 1,016 MiB, 8 threads", "4.0 s,
// 8 threads", "1,000,000 digits in 355 s"; "" when the record says nothing
// this reader knows.
std::string measured_text(const Record& record);

// How many threads the figure ran on, as a setting: "one thread per
// processor", "4 threads"; "" for one thread or a per-core run.
std::string thread_setting_text(const Record& record);

// The settings that make runs comparable (kind_of), as a heading:
// "Femsorid.elf, YMM copy, best of the copies, one thread per processor",
// "Ostravel, 1,000,000 digits".
std::string settings_text(const Record& record);

// The names of the record's flags ("noisy", "busy", ...) and "incomplete"
// for a run that did not finish, "; " between them.
std::string flags_text(const Record& record);

// "bench-box: Fakon Core i7-1165G7 @ 2.80GHz, 8 processors, 15.6 GiB"
std::string machine_text(const Machine& machine);

// "15.6 GiB"
std::string memory_text(uint64_t bytes);

// The records grouped by machine, machines in the order of their first
// record, each group in time order.
std::vector<std::vector<const Record*>> by_machine(const std::vector<const Record*>& ordered);
