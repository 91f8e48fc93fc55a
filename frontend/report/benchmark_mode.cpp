/*
 * Runs benchmark mode's stages in order; the probe must come first because the machine report
 * prints the variables it fills.
 */
#include "frontend/report/benchmark_mode.h"

#include "frontend/report/benchmark_runs.h"
#include "frontend/report/probe.h"
#include "frontend/report/report_layout.h"

namespace report {

void run_benchmark_mode(display::Display& d, state::State& s) {
  run_probe(d, s);
  draw_machine_report(d, s);
  run_benchmarks(d, s);
}

}  // namespace report
