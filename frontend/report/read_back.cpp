#include "frontend/report/read_back.h"

namespace {

const char past_end[] = ": Input past end of file";

// A log that cannot be opened fails every later step of its read as well; one
// message stands for them all, and nothing is read.
std::optional<LogReader> open_or_report(const std::string& path, const FailureSink& report) {
  std::string error;
  std::optional<LogReader> reader = open_log(path, error);
  if (!reader) report(path + ": cannot open the log (" + error + "); nothing read from it");
  return reader;
}

}  // namespace

void read_back_probe(State& s, const std::string& path, const FailureSink& report) {
  std::optional<LogReader> reader = open_or_report(path, report);
  if (!reader || reader->bytes.empty()) return;
  std::string* const targets[] = {&s.L1,  &s.L1PRODUCT, &s.L2,  &s.L3,  &s.L4,
                                   &s.L01, &s.L02,       &s.L03, &s.L04, &s.L05,
                                   &s.L06, &s.L07,       &s.L08};
  for (std::string* target : targets)
    if (!read_log_line(*reader, *target)) report(path + past_end);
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
