#pragma once
#include "frontend/display/display.h"
#include "frontend/state/state.h"

namespace report {

// Benchmark mode between start-up and the loop: the system probe, the machine
// report and the benchmark runs, ending with the report copied into the picture.
void run_benchmark_mode(display::Display& d, state::State& s);

}  // namespace report
