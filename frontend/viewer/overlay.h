#pragma once
#include "frontend/display/display.h"
#include "frontend/state/state.h"

namespace viewer {

// The help and status lines shown while the user drags: rows 2 to 7 at text
// column 2 of the screen image, in its current font and colours.
void draw_help_overlay(display::Display& d, const state::State& s);

}  // namespace viewer
