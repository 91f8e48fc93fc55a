#pragma once
#include <ctime>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "results/record/machine.h"

// One processor of a per-core run.
struct ProcessorEntry {
  int processor = 0;
  std::string state;            // "measured", "offline", "not allowed", ...
  std::string core_type;        // "core", "atom" or ""
  std::vector<int> siblings;    // the processors of its core, itself included
  std::optional<double> figure;  // only where measured
};

// A flag a record carries: "busy", with its reason in words.
struct RecordFlag {
  std::string name;
  std::string reason;
};

// One record read back from the results file.
struct Record {
  std::time_t time = 0;
  std::string program;
  std::string version;
  nlohmann::ordered_json measured;  // an object, maybe empty
  double figure = 0;
  std::string unit;
  std::optional<double> best, median, mean, spread;  // only where the program measured a spread
  bool noisy = false;
  std::optional<bool> complete;  // only for runs that leave a file behind
  std::optional<std::vector<double>> samples;  // each repetition's or second's figure, in records that keep them
  std::vector<RecordFlag> flags;
  nlohmann::ordered_json conditions;  // an object, or null in records older than the conditions
  Machine machine;
  std::vector<ProcessorEntry> per_processor;  // a per-core run's processors; empty for other runs
  nlohmann::ordered_json json;  // the whole record as read
};

struct History {
  std::vector<Record> records;  // in the file's order
  size_t corrupt_lines = 0;     // lines that are not a record; blank lines do not count
};

// Every record of a results file's text. A line counts as a record when it
// is a JSON object with a valid "time", a "program", a numeric "figure", a
// "unit" and a "machine" object naming the processor; anything else is
// skipped and counted.
History read_history(std::istream& in);

// The file's records; a missing file is an empty history. False, with the
// reason, when the file exists but cannot be read.
bool read_history_file(const std::string& path, History& history, std::string& error);

// Records that may be compared: the same program, unit and, where they were
// recorded, figure (best or mean), threads, digits and being a per-core run.
std::string kind_of(const Record& record);

// Records of one machine: the same machine id where the record has one,
// otherwise (records of older versions) the same host, processor model and
// processor count.
std::string machine_of(const Record& record);

// The records ordered by time, records of the same second in the file's order.
std::vector<const Record*> by_time(const History& history);
