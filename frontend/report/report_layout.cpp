#include "report/report_layout.h"

#include "report/report_rows.h"

RowPosition report_row_position(const State& s, int row) {
  return {9, to_int(6 + (s.FNTSZ + 3) * float(row))};
}

namespace {

void print_shadow(display::Display& d, const State& s, const std::string& t, int row) {
  const RowPosition p = report_row_position(s, row);
  d.print_text(p.x + 3, p.y + 3, t);
}

void print_main(display::Display& d, const State& s, const std::string& t, int row) {
  const RowPosition p = report_row_position(s, row);
  d.print_text(p.x, p.y, t);
}

void set_colours(display::Display& d, uint32_t foreground) {
  d.set_foreground(foreground);
  d.set_background(0x00000000);
}

}  // namespace

void shadowed_print(display::Display& d, const State& s, const std::string& t, int row,
                    uint32_t colour) {
  set_colours(d, report_colour::shadow);
  print_shadow(d, s, t, row);
  set_colours(d, colour);
  print_main(d, s, t, row);
}

void draw_machine_report(display::Display& d, State& s) {
  set_colours(d, report_colour::shadow);
  for (int row = 0; row <= 2; ++row) print_shadow(d, s, report_row_text(row, s), row);
  s.L2 = from_second(s.L2);
  s.L3 = from_second(s.L3);
  s.L2L3 = "RAM Type/Manufacturer: ";
  for (int row = 3; row <= 13; ++row) print_shadow(d, s, report_row_text(row, s), row);
  set_colours(d, report_colour::heading);
  print_main(d, s, report_row_text(0, s), 0);
  set_colours(d, report_colour::row);
  for (int row = 1; row <= 13; ++row) print_main(d, s, report_row_text(row, s), row);
}
