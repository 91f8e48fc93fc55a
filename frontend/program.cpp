#include "frontend/program.h"

#include "frontend/report/benchmark_mode.h"
#include "frontend/viewer/loop.h"
#include "frontend/viewer/startup.h"

void run_quorvist(display::Display& d, State& s, const PictureChoice& choice) {
  start_up(d, s, choice);
  if (s.BENCHMARKMODE == 1) run_benchmark_mode(d, s);
  viewer_loop(d, s);
}
