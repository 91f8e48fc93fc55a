/*
 * Moves and draws the view. The scroll functions shift the picture corner (SX1, SY1) by SCRLSTP,
 * redraw copies from that corner, and STEPPING sets the loop's pace.
 */
#include "frontend/viewer/view.h"

#include <cmath>

#include "frontend/state/view_rects.h"
#include "frontend/viewer/epoch_time.h"

namespace viewer {

void redraw(display::Display& d, const state::State& s) {
  d.clear();
  d.copy(s.SOURCE_HANDLE, state::shown_picture_rect(s), s.DEST_HANDLE, state::canvas_rect(s));
}

void scroll_down(state::State& s) {
  // With end rows 999 and 699 and a step of 16, SY1 stops at 288.
  if (s.SRC_VERTICALENDPOS - s.TRG_VERTICALENDPOS >= s.SY1 + s.SCRLSTP) s.SY1 += s.SCRLSTP;
}

void scroll_up(state::State& s) {
  if (s.SY1 - s.SCRLSTP >= 0) s.SY1 -= s.SCRLSTP;
}

void scroll_right(state::State& s) {
  if (s.SRC_HORIZONTALENDPOS - s.TRG_HORIZONTALENDPOS >= s.SX1 + s.SCRLSTP) s.SX1 += s.SCRLSTP;
}

void scroll_left(state::State& s) {
  if (s.SX1 - s.SCRLSTP >= 0) s.SX1 -= s.SCRLSTP;
}

void activity_mark(display::Display& d, state::State& s) {
  s.LASTHIT = EPOCHTIME(d);
  s.STEPPING = 10;
}

double frame_rate(const state::State& s) {
  const double share = 0.1 * double(s.STEPPING);
  // With FRAMESPERSECOND 500 and STEPPING 10 this gives floor(500 * 1.0) + 5 = 505.
  return std::floor(double(s.FRAMESPERSECOND) * share) + 5;
}

}  // namespace viewer
