#pragma once
#include "frontend/display/display.h"
#include "frontend/state/state.h"

namespace viewer {

// The interactive viewer: scrolls the picture by arrows or by dragging with
// the space bar or the left button, draws the magnifier at the pointer, takes
// the magnifier and scroll-step keys and the wheel, and drops to 5 frames per
// second after two minutes without input. "Q" frees the picture and ends the
// program with status 0.
[[noreturn]] void viewer_loop(display::Display& d, state::State& s);

}  // namespace viewer
