/*
 * Prints the four help lines and the two status lines of the drag overlay, fixed text through
 * print_line and composed rows through locate and print_piece pieces closed by end_line.
 */
#include "frontend/viewer/overlay.h"

#include <string>

#include "frontend/viewer/number_field.h"

namespace viewer {

void draw_help_overlay(display::Display& d, const state::State& s) {
  d.print_line(2, 2, "Use Arrows (or hold {Space|LeftButton} and move Mouse);");
  d.print_line(3, 2, "Use Mouse Wheel to increase/decrease MagScope size;");
  d.print_line(4, 2, "Use 0..9 for Scroll Granularity, 4 is default;");
  d.print_line(5, 2, "Use Z..M for MagScope; Z is 2x, X is 3x ...");

  d.locate(6, 2);
  d.print_piece("ImageDimensions: ");
  // The end positions are last indices, so 1 is added to give the size: an end of 1919 prints as
  // 1920.
  d.print_piece(std::to_string(state::to_int(s.SRC_HORIZONTALENDPOS + 1)));
  d.print_piece(" x ");
  d.print_piece(std::to_string(state::to_int(s.SRC_VERTICALENDPOS + 1)));
  d.end_line();

  d.locate(7, 2);
  d.print_piece("TopLeftVerPos: ");
  // Both positions use the grouped, zero-filled field of width FIELDLINELENPNG.
  d.print_piece(ADDCOMMASPADDEDLEN(s, s.SY1));
  d.print_piece("; TopLeftHorPos: ");
  d.print_piece(ADDCOMMASPADDEDLEN(s, s.SX1));
  d.end_line();
}

}  // namespace viewer
