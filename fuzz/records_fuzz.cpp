// Any bytes as a results file, which may come from another machine: every
// line the record's reader takes, the terminal tables of one machine and of
// several, and what --json gives back, each held to what it promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "results/history/history.h"
#include "results/history/history_table.h"
#include "results/history/machines_table.h"
#include "results/history/per_core_table.h"
#include "results/record/record.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// What reaches a terminal holds no control but the line end.
bool terminal_safe(const std::string& text) {
  for (const char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const History history = read_history(in);

  for (const Record& record : history.records) {
    // --json: one line of ASCII that reads back as the same record.
    const std::string json = record.json.dump(-1, ' ', true);
    check(json.find('\n') == std::string::npos);
    for (const char c : json) check(static_cast<unsigned char>(c) < 0x80);
    const std::optional<Record> again = read_record(json);
    check(again.has_value());
    check(again->json == record.json);
    // What was read, written again in today's shape, reads and writes the same.
    const std::string line = record_line(record);
    if (const std::optional<Record> rewritten = read_record(line)) check(record_line(*rewritten) == line);
  }

  const std::string table = history_table(history) + per_core_tables(history);
  check(terminal_safe(table));
  check(history.records.empty() == table.empty());
  check(terminal_safe(machines_table(history)));
  check(terminal_safe(since_table(history, 0)));
  return 0;
}
