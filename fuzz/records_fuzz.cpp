// Any bytes as a results file, which may come from another machine: every
// line the record's reader takes, the terminal tables of one machine and of
// several, what --json gives back, the CSV, the metrics and the page, each
// held to what it promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "results/history/csv_table.h"
#include "results/history/history.h"
#include "results/history/history_table.h"
#include "results/history/html_page.h"
#include "results/history/machine_ratios.h"
#include "results/history/machines_table.h"
#include "results/history/per_core_table.h"
#include "results/history/prometheus_metrics.h"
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

// RFC 4180 rows of the header's field count, each ended by CR LF outside quotes.
bool csv_rows_whole(const std::string& csv) {
  size_t fields = 1, header_fields = 0;
  bool quoted = false, header = true;
  for (size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    if (quoted) {
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') ++i;
      else if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      ++fields;
    } else if (c == '\r') {
      if (i + 1 >= csv.size() || csv[i + 1] != '\n') return false;
      if (header) header_fields = fields, header = false;
      else if (fields != header_fields) return false;
      fields = 1;
      ++i;
    } else if (c == '\n') {
      return false;
    }
  }
  return !quoted && !csv.empty() && csv.back() == '\n';
}

// Each sample line: a name, its labels with every quote escaped, one value
// and no timestamp; no label the server sets.
bool metrics_lines_whole(const std::string& metrics) {
  size_t start = 0;
  while (start < metrics.size()) {
    const size_t end = metrics.find('\n', start);
    if (end == std::string::npos) return false;
    const std::string line = metrics.substr(start, end - start);
    start = end + 1;
    if (line.rfind("# ", 0) == 0) continue;
    const size_t open = line.find('{');
    if (open == std::string::npos || line.rfind("quorvist_", 0) != 0) return false;
    bool quoted = false;
    size_t close = std::string::npos;
    for (size_t i = open + 1; i < line.size() && close == std::string::npos; ++i) {
      if (quoted && line[i] == '\\') ++i;
      else if (line[i] == '"') quoted = !quoted;
      else if (!quoted && line[i] == '}') close = i;
    }
    if (close == std::string::npos || close + 2 > line.size() || line[close + 1] != ' ') return false;
    if (line.find(' ', close + 2) != std::string::npos) return false;
    const std::string labels = line.substr(open, close - open);
    if (labels.find("{instance=") != std::string::npos || labels.find("{job=") != std::string::npos) return false;
  }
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
  const MachineComparison against =
      compare_machines(history, history.records.empty() ? "" : machine_of(history.records.front()));
  check(terminal_safe(machines_table(history, against)));
  check(csv_rows_whole(csv_table(history)));
  check(metrics_lines_whole(prometheus_metrics(history)));
  if (!history.records.empty()) {
    const std::string page = html_page(history, against);
    // Texts from a record are escaped: no markup of theirs reaches the page.
    check(page.find("<script") == std::string::npos);
    check(page.find("<iframe") == std::string::npos);
  }
  check(terminal_safe(since_table(history, 0)));
  return 0;
}
