#pragma once
#include <string>

#include "frontend/state/state.h"

namespace report {

// Lays out "label: value" in two columns: the label (up to and including the
// first ":", leading blanks dropped) padded with blanks to 25 characters, then
// the value with its leading blanks dropped. A text without ":" is all value.
// Only spaces count as blanks.
std::string TABULATEDSTR(const std::string& s);

// x without its first character: drops the indentation of dmidecode's lines.
std::string from_second(const std::string& x);

// The text after the first ":" (all of x without one), leading blanks dropped.
std::string value_of(const std::string& x);

// The text of machine-report row 0 to 13, composed from the variables as they
// stand. Rows 3 and up expect L2 and L3 already cut by from_second and L2L3 set.
std::string report_row_text(int row, const state::State& s);

}  // namespace report
