#pragma once
#include <string>

#include "frontend/display/display.h"
#include "frontend/state/state.h"

namespace viewer {

// What the loop does with a typed key and a wheel notch. Nothing is drawn by
// the key commands but the arrows' redraw; the next hover redraw shows the rest.

// An ordinary key KK: "0".."9" set the scroll step to 2 to the power of the
// digit; Z, X, C, V, B, N, M (either case) switch the magnifier on at 2x to 8x
// and hide the pointer; every other key switches it off.
void one_byte_command(display::Display& d, state::State& s);

// An extended key KK (a zero byte, then the code): the arrows scroll one step,
// then the view is redrawn without the magnifier and presented.
void two_byte_command(display::Display& d, state::State& s);

// A wheel reading w: away from the user (-1) grows the magnifier by 100 up to
// 1300, towards the user (+1) shrinks it by 100 down to 200; a change is drawn
// and presented at once.
void wheel_rule(display::Display& d, state::State& s, float w);

// KK in upper case is "Q".
bool is_quit(const std::string& KK);

}  // namespace viewer
