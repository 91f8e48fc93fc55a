#pragma once
#include "frontend/display/display.h"
#include "frontend/state/state.h"

namespace viewer {

// The canvas-sized view onto the picture and the loop's bookkeeping.

// Clears the screen image and copies the picture from (SX1, SY1) onto the
// whole canvas, pixel for pixel; where the picture ends, the cleared pixels stay.
void redraw(display::Display& d, const state::State& s);

// One scroll step of SCRLSTP picture pixels. A step that would carry the view
// past the picture's edge is not taken at all.
void scroll_down(state::State& s);
void scroll_up(state::State& s);
void scroll_right(state::State& s);
void scroll_left(state::State& s);

// Input seen: the idle clock restarts and the loop runs at its full rate.
void activity_mark(display::Display& d, state::State& s);

// Frames per second of the loop's frame limit: FRAMESPERSECOND scaled by the
// activity level, plus 5. So the full rate plus 5 while active (STEPPING 10),
// and 5 when idle.
double frame_rate(const state::State& s);

}  // namespace viewer
