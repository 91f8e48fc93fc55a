#include "frontend/report/read_back.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace report {
namespace {

// What each read fills in the machine report (report_row_text), in read
// order: a whole row, the value after a row's label ("Machine", "CPU"), or
// one of row 3's two values after its label.
enum class Fills { row, value, memory_type, memory_maker };
struct ReadTarget {
  int row;
  Fills fills;
};
const ReadTarget read_targets[] = {
    {2, Fills::value},         // L1, after "Machine"
    {1, Fills::value},         // L1PRODUCT, after "Machine"
    {3, Fills::memory_type},   // L2
    {3, Fills::memory_maker},  // L3
    {4, Fills::row},           // L4
    {5, Fills::value},         // L01, after "CPU"
    {6, Fills::row},  {7, Fills::row},  {8, Fills::row},  {9, Fills::row},
    {10, Fills::row}, {11, Fills::row}, {12, Fills::row},  // L02 to L08
};

// "a", "a and b", "a, b and c".
std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

// "row 12", "rows 4 and 6 to 12", "rows 1, 3 and 5".
std::string row_list(const std::vector<int>& rows) {
  std::vector<std::string> runs;
  for (size_t i = 0; i < rows.size();) {
    size_t last = i;
    while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
    runs.push_back(std::to_string(rows[i]) + (last > i ? " to " + std::to_string(rows[last]) : ""));
    i = last + 1;
  }
  const bool one_row = rows.size() == 1;
  return (one_row ? "row " : "rows ") + joined(runs);
}

// What the report lacks when the reads from `first_failed` on found the log
// at its end: rows left empty, rows that show only their labels, and row 3
// without the memory maker when only its type was read.
std::string report_left_short(size_t first_failed) {
  std::vector<int> empty, labels_only;
  bool maker_missing = false;
  for (size_t i = first_failed; i < std::size(read_targets); ++i) {
    const ReadTarget& t = read_targets[i];
    switch (t.fills) {
      case Fills::row: empty.push_back(t.row); break;
      case Fills::value: labels_only.push_back(t.row); break;
      case Fills::memory_type: break;  // the maker's read comes next and fails too
      case Fills::memory_maker:
        if (i == first_failed) maker_missing = true;
        else labels_only.push_back(t.row);
        break;
    }
  }
  std::sort(labels_only.begin(), labels_only.end());
  std::vector<std::string> clauses;
  if (!empty.empty()) clauses.push_back(row_list(empty) + (empty.size() == 1 ? " stays empty" : " stay empty"));
  if (!labels_only.empty())
    clauses.push_back(row_list(labels_only) +
                      (labels_only.size() == 1 ? " shows only its label" : " show only their labels"));
  if (maker_missing) clauses.push_back("row 3 lacks the memory maker");
  return joined(clauses);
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
  static_assert(std::size(targets) == std::size(read_targets));
  // The reads past the end change nothing; one message says what the report
  // lacks for want of lines, instead of one per read.
  size_t lines_read = 0;
  for (std::string* target : targets)
    if (read_log_line(*reader, *target)) ++lines_read;
  if (lines_read < std::size(targets))
    report(path + ": Input past end of file: the log held " + std::to_string(lines_read) +
           (lines_read == 1 ? " line" : " lines") + " of the " + std::to_string(std::size(targets)) +
           " the report reads, so report " + report_left_short(lines_read));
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
