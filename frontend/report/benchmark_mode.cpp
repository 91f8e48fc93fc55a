#include "benchmark_mode.h"

#include "benchmark_runs.h"
#include "probe.h"
#include "report_layout.h"

void run_benchmark_mode(display::Display& d, State& s) {
  run_probe(d, s);
  draw_machine_report(d, s);
  run_benchmarks(d, s);
}
