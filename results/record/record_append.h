#pragma once
#include <string>

#include "results/record/record.h"
#include "results/record/results_location.h"

// Appends `line` and a line end to the results file with one write on a
// descriptor opened with O_APPEND, so records of concurrent runs never
// interleave, making the missing folders (mode 0700) and the file first.
// When the file does not end in a line end (a write cut short by a full
// disk), the record starts on a new line, so one torn record never costs the
// next. With an invoking user, the writing takes that user's rights. Returns
// "" on success, otherwise what failed and why.
std::string append_record(const ResultsLocation& location, const std::string& line);

// Records a measurement of this machine, now: `record` holds what the
// program measured (its settings, figure, unit, spread, samples, processors)
// and the conditions it ran under; the time, version, machine and flags are
// filled in here.
// Never stops the program: a failure is told on standard error as
// "<program>: the result was not recorded in <file>: <reason>". Returns
// whether the record was written.
bool record_measurement(Record record);

// The conditions as a record keeps them, with this program's compiler and the
// code the figure came from ("" where the program names none).
RecordConditions recorded_conditions(const RunConditions& conditions, const std::string& code_path);
