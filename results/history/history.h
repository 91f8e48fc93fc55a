#pragma once
#include <ctime>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "results/record/record.h"

struct History {
  std::vector<Record> records;  // in the file's order
  size_t corrupt_lines = 0;     // lines that are not a record; blank lines do not count
};

// Every record of a results file's text; a line that read_record refuses is
// skipped and counted.
History read_history(std::istream& in);

// The file's records; a missing file is an empty history. False, with the
// reason, when the file exists but cannot be read.
bool read_history_file(const std::string& path, History& history, std::string& error);

// The figure a record measured, whatever its thread setting: the same
// program, unit, kind of figure, figure of the copies and digits.
std::string figure_of(const Record& record);

// Records that may be compared: the same program, unit and settings: the
// figure of the copies (best or mean), the thread setting, the digits, and
// being a per-core run.
std::string kind_of(const Record& record);

// Records of one machine: the same machine id where the record has one,
// otherwise (records of older versions) the same host, processor model and
// processor count.
std::string machine_of(const Record& record);

// The records ordered by time, records of the same second in the file's order.
std::vector<const Record*> by_time(const History& history);
