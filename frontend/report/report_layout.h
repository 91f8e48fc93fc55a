#pragma once
#include <cstdint>
#include <string>

#include "frontend/display/display.h"
#include "frontend/state/state.h"

namespace report {

namespace colour {
constexpr uint32_t shadow = 0xFF030303;
constexpr uint32_t heading = 0xFFF00D0D;  // row 0
constexpr uint32_t row = 0xFFD27808;      // rows 1 to 16
constexpr uint32_t note = 0xFFDC3C08;     // rows 17 and 18
// Every row's background: fully transparent, so no box stands behind the text.
constexpr uint32_t background = 0x00000000;
}  // namespace colour

// The top of report row r's main text in single precision, before it becomes
// a pixel row: 6 + (FNTSZ + 3) * r, so rows are FNTSZ + 3 pixels apart.
float report_row_top(const state::State& s, int row);

// Top-left corner of report row r's main text; the shadow lies 3 pixels right
// and 3 below.
struct RowPosition {
  int x, y;
};
RowPosition report_row_position(const state::State& s, int row);

// Prints t at report row r over a dark shadow, without a box behind it and
// without clearing what stands there, on the destination (the screen image).
void shadowed_print(display::Display& d, const state::State& s, const std::string& t, int row,
                    uint32_t colour);

// Rows 0 to 13: all shadows first, then the texts; cuts L2 and L3 to their
// text from the second character on and sets L2L3 on the way.
void draw_machine_report(display::Display& d, state::State& s);

}  // namespace report
