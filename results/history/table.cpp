#include "results/history/table.h"

#include <algorithm>

std::string table_text(const Table& table, const std::string& indent) {
  std::vector<std::vector<std::string>> lines;
  const bool titled = std::any_of(table.columns.begin(), table.columns.end(),
                                  [](const Column& column) { return !column.title.empty(); });
  if (titled) {
    lines.emplace_back();
    for (const Column& column : table.columns) lines.back().push_back(column.title);
  }
  lines.insert(lines.end(), table.rows.begin(), table.rows.end());
  std::vector<size_t> widths(table.columns.size(), 0);
  for (const auto& line : lines)
    for (size_t i = 0; i < line.size() && i < widths.size(); ++i) widths[i] = std::max(widths[i], line[i].size());
  std::string out;
  for (const auto& line : lines) {
    std::string text = indent;
    for (size_t i = 0; i < line.size() && i < widths.size(); ++i) {
      const std::string pad(widths[i] - line[i].size(), ' ');
      text += (i > 0 ? "  " : "") + (table.columns[i].align == Align::right ? pad + line[i] : line[i] + pad);
    }
    text.erase(text.find_last_not_of(' ') + 1);
    out += text + "\n";
  }
  return out;
}
