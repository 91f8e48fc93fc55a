/*
 * Lays out a Table as plain text columns and drops columns that no row fills. Widths are counted
 * in UTF-8 characters, so "°C" is two wide, not three. The title line, when present, is measured
 * and padded like any row.
 */
#include "results/history/table.h"

#include <algorithm>

namespace {

// Characters of UTF-8 text: every byte but the continuation bytes.
size_t width_of(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

Table without_empty_column(Table table, size_t column) {
  // A column index past the end leaves the table unchanged.
  if (column >= table.columns.size()) return table;
  for (const std::vector<std::string>& row : table.rows)
    if (column < row.size() && !row[column].empty()) return table;
  // The column goes only when every row is empty in it.
  table.columns.erase(table.columns.begin() + static_cast<long>(column));
  for (std::vector<std::string>& row : table.rows)
    if (column < row.size()) row.erase(row.begin() + static_cast<long>(column));
  return table;
}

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
    for (size_t i = 0; i < line.size() && i < widths.size(); ++i) widths[i] = std::max(widths[i], width_of(line[i]));
  std::string out;
  for (const auto& line : lines) {
    std::string text = indent;
    for (size_t i = 0; i < line.size() && i < widths.size(); ++i) {
      const std::string pad(widths[i] - width_of(line[i]), ' ');
      // Right-aligned cells are padded on the left, others on the right.
      text += (i > 0 ? "  " : "") + (table.columns[i].align == Align::right ? pad + line[i] : line[i] + pad);
    }
    // This also strops the last left-aligned cell's padding. A line of only blanks becomes empty,
    // because npos + 1 is 0.
    text.erase(text.find_last_not_of(' ') + 1);
    out += text + "\n";
  }
  return out;
}
