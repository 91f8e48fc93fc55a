#include "frontend/report/read_back.h"

#include <iterator>

namespace report {
namespace {

// The report row each read fills (L2 and L3 share row 3), in read order.
const int row_of_read[] = {2, 1, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// "row 12 stays", "rows 1 and 3 to 12 stay": the report rows of the reads
// from `first_failed` on, which found the log at its end.
std::string rows_left_empty(size_t first_failed) {
  bool row_empty[13] = {};
  for (size_t i = first_failed; i < std::size(row_of_read); ++i) row_empty[row_of_read[i]] = true;
  std::string text;
  int runs = 0;
  for (int row = 0; row < 13; ++row) {
    if (!row_empty[row] || (row > 0 && row_empty[row - 1])) continue;
    int last = row;
    while (last + 1 < 13 && row_empty[last + 1]) ++last;
    if (runs++ > 0) text += " and ";
    text += std::to_string(row);
    if (last > row) text += " to " + std::to_string(last);
  }
  const bool one_row = runs == 1 && text.find(' ') == std::string::npos;
  return one_row ? "row " + text + " stays" : "rows " + text + " stay";
}

// A log that cannot be opened fails every later step of its read as well; one
// message stands for them all, and nothing is read.
std::optional<LogReader> open_or_report(const std::string& path, const FailureSink& report) {
  std::string error;
  std::optional<LogReader> reader = open_log(path, error);
  if (!reader) report(path + ": cannot open the log (" + error + "); nothing read from it");
  return reader;
}

}  // namespace

void read_back_probe(state::State& s, const std::string& path, const FailureSink& report) {
  std::optional<LogReader> reader = open_or_report(path, report);
  if (!reader || reader->bytes.empty()) return;
  std::string* const targets[] = {&s.L1,  &s.L1PRODUCT, &s.L2,  &s.L3,  &s.L4,
                                   &s.L01, &s.L02,       &s.L03, &s.L04, &s.L05,
                                   &s.L06, &s.L07,       &s.L08};
  static_assert(std::size(targets) == std::size(row_of_read));
  // The reads past the end change nothing; one message says which rows stay
  // empty for want of lines, instead of one per read.
  size_t lines_read = 0;
  for (std::string* target : targets)
    if (read_log_line(*reader, *target)) ++lines_read;
  if (lines_read < std::size(targets))
    report(path + ": Input past end of file: the log held " + std::to_string(lines_read) +
           (lines_read == 1 ? " line" : " lines") + " of the " + std::to_string(std::size(targets)) +
           " the report reads, so report " + rows_left_empty(lines_read) + " empty");
  if (!reader->end)
    read_log_line(*reader, s.L09);
  else
    s.L09 = "L3 cache: NONE";
}

void read_last_line(std::string& line, const std::string& path, const FailureSink& report) {
  std::optional<LogReader> reader = open_or_report(path, report);
  if (!reader || reader->bytes.empty()) return;
  while (!reader->end) read_log_line(*reader, line);
}

}  // namespace report
