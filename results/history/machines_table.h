#pragma once
#include <map>
#include <string>
#include <vector>

#include "results/history/history.h"

// Results gathered from several machines' files, side by side.

// The records of several files as one history: exact copies of a record
// (the same file given twice, a record copied into two files) kept once,
// and the order fixed by the records themselves, so that the same files in
// any order give the same history. Corrupt lines add up.
History gathered(const std::vector<History>& histories);

// A short name for each machine (by machine_of): its host name, with the
// start of its id, or its processor where no id tells it apart, when two
// machines share a host name.
std::map<std::string, std::string> machine_names(const History& history);

// The machines, one line each (name, then description and kernel), and then
// one table per program and settings (kind_of) with one row per machine: its
// latest run, beside that machine's previous run of the kind. Tables and
// rows are ordered by their texts. "" for an empty history.
std::string machines_table(const History& history);
