#pragma once
#include <map>
#include <string>
#include <vector>

#include "results/history/comparison.h"
#include "results/history/history.h"
#include "results/history/machine_ratios.h"
#include "results/history/table.h"

// Results gathered from several machines' files, side by side.

// The records of several files as one history: exact copies of a record
// (the same file given twice, a record copied into two files) kept once,
// those of a record without an id only within its file, and the order fixed
// by the records themselves, so that the same files in any order give the
// same history. Corrupt lines add up.
History gathered(const std::vector<History>& histories);

// A short name for each machine (by machine_of): its host name, with the
// start of its id, or its processor where no id tells it apart (and its file
// where alike machines have none), when two machines share a host name.
std::map<std::string, std::string> machine_names(const History& history);

// A machine as the many-machines views list it, with its latest record.
struct MachineLine {
  std::string key;          // machine_of
  std::string name;         // machine_names'
  std::string description;  // "AMD EPYC, 2 processors, 23.5 GiB, kernel 6.1.0-18-amd64"
  const Record* latest = nullptr;
};

// Every machine, ordered by name.
std::vector<MachineLine> machine_lines(const History& history);

// One program and settings (kind_of): a row per machine with its latest run
// beside the earlier run of that machine that compare_runs sets it beside.
struct KindTable {
  std::string kind;     // kind_of
  std::string heading;  // settings_text and the unit
  std::vector<const Record*> records;  // every run of the kind, for a chart
  Table table;  // a row per machine, by name
  std::vector<Mark> marks;  // the marks its rows show
};

// The tables, ordered by heading.
std::vector<KindTable> kind_tables(const History& history);

// The machines, one line each, then every kind's table, as text, the notes
// on the marks the tables show, and the machines against the baseline
// (ratios_table). "" for an empty history.
std::string machines_table(const History& history, const MachineComparison& against);
