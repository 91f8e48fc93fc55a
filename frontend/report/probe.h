#pragma once
#include "frontend/display/display.h"
#include "frontend/state/state.h"

namespace report {

// Runs the fourteen probe commands into the log, one after the other, and
// reads the log back into the probe variables.
void run_probe(display::Display& d, state::State& s);

}  // namespace report
