#pragma once
#include <functional>
#include <optional>
#include <string>

namespace report {

// The log as the line reader walks it: its bytes, taken whole when it is
// opened, the position of the next line and the end flag. Each opening starts
// a fresh reader.
struct LogReader {
  std::string bytes;
  size_t position = 0;
  bool end = false;
};

// Failures the program goes on after ("Input past end of file", a log that
// cannot be opened); the front end shows them through its platform.
using FailureSink = std::function<void(const std::string& message)>;

// Opens the log for reading and writing, creating it empty when missing, and
// takes its bytes. On failure returns nothing and sets `error` to the reason.
std::optional<LogReader> open_log(const std::string& path, std::string& error);

// Reads one line into `line`: the bytes up to the next line feed, less one
// carriage return before it, or the rest of the log when no line feed follows.
// When two bytes or fewer follow the line feed the end flag is set and they are
// never read. Past the end the read fails: `line` keeps its value and the
// result is false.
bool read_log_line(LogReader& reader, std::string& line);

}  // namespace report
