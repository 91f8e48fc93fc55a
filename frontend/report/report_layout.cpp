/*
 * Places the report's rows on the screen image by row number, spacing them from the font size.
 * Each text is drawn twice: a dark shadow offset down and right, then the coloured text over it.
 * draw_machine_report draws every shadow before any main text, so no main text is painted over by
 * a later shadow. It must run after the probe has filled the variables.
 */
#include "frontend/report/report_layout.h"

#include "frontend/report/report_rows.h"

namespace report {
namespace {

constexpr int report_left = 9;    // every row's main text starts here
constexpr float report_top = 6;   // row 0's main text
constexpr float row_gap = 3;      // between one row's font size and the next row
constexpr int shadow_offset = 3;  // right and down from the main text

}  // namespace

// Example: FNTSZ 24 puts row 2 at 6 + 27 * 2 = 60 and row 15 at 411.
float report_row_top(const state::State& s, int row) { return report_top + (s.FNTSZ + row_gap) * float(row); }

// Rounding is half to even: with FNTSZ 20.5, row 1's top 29.5 becomes 30.
RowPosition report_row_position(const state::State& s, int row) { return {report_left, state::to_int(report_row_top(s, row))}; }

namespace {

void print_shadow(display::Display& d, const state::State& s, const std::string& t, int row) {
  const RowPosition p = report_row_position(s, row);
  d.print_text(p.x + shadow_offset, p.y + shadow_offset, t);
}

void print_main(display::Display& d, const state::State& s, const std::string& t, int row) {
  const RowPosition p = report_row_position(s, row);
  d.print_text(p.x, p.y, t);
}

void set_colours(display::Display& d, uint32_t foreground) {
  d.set_foreground(foreground);
  d.set_background(colour::background);
}

}  // namespace

void shadowed_print(display::Display& d, const state::State& s, const std::string& t, int row,
                    uint32_t colour) {
  set_colours(d, colour::shadow);
  print_shadow(d, s, t, row);
  set_colours(d, colour);
  print_main(d, s, t, row);
}

void draw_machine_report(display::Display& d, state::State& s) {
  set_colours(d, colour::shadow);
  for (int row = 0; row <= 2; ++row) print_shadow(d, s, report_row_text(row, s), row);
  // Row 3 is the first row to use L2, L3 and L2L3, so they are set before its shadow is drawn. The
  // cut is not guarded, so a second call would drop one more character from each.
  s.L2 = from_second(s.L2);
  s.L3 = from_second(s.L3);
  s.L2L3 = "RAM Type/Manufacturer: ";
  for (int row = 3; row <= 13; ++row) print_shadow(d, s, report_row_text(row, s), row);
  set_colours(d, colour::heading);
  print_main(d, s, report_row_text(0, s), 0);
  set_colours(d, colour::row);
  for (int row = 1; row <= 13; ++row) print_main(d, s, report_row_text(row, s), row);
}

}  // namespace report
