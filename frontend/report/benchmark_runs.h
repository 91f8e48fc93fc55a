#pragma once
#include "frontend/display/display.h"
#include "frontend/state/state.h"

namespace report {

// With rows 0 to 13 standing: sets the governor, runs the bandwidth and the
// factorization benchmark and prints their results in rows 15 and 16, the notes
// in rows 17 and 18, then copies the report into the picture at the spot the
// window shows and leaves the loop's colours, pointer shape and position.
void run_benchmarks(display::Display& d, state::State& s);

}  // namespace report
