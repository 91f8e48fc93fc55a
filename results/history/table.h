#pragma once
#include <string>
#include <vector>

// A table as the views show it: its columns declared once, with their titles
// and alignment, for the terminal and the page alike.

enum class Align { left, right };

struct Column {
  std::string title;
  Align align = Align::left;
};

struct Table {
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;  // a cell per column
};

// The table without column `column` where no row has anything in it: a
// column that only some histories fill (the energy) is left out of the others.
Table without_empty_column(Table table, size_t column);

// The rows as text columns two blanks apart (widths in characters, not
// bytes), each line indented by `indent`, under a line of the titles (none
// when no column has one). Trailing blanks are dropped.
std::string table_text(const Table& table, const std::string& indent);
