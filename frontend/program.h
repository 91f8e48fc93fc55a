#pragma once
#include "frontend/display/display.h"
#include "frontend/state/state.h"
#include "frontend/viewer/picture_choice.h"

namespace frontend {

// The front end's main program: start-up with the picture main chose,
// benchmark mode's probe, report and runs, then the interactive loop, which
// ends the program.
[[noreturn]] void run_quorvist(display::Display& d, state::State& s, const viewer::PictureChoice& choice);

}  // namespace frontend
