/*
 * Runs start-up with the chosen picture, then benchmark mode when BENCHMARKMODE is 1, then the
 * viewer loop.
 */
#include "frontend/program.h"

#include "frontend/report/benchmark_mode.h"
#include "frontend/viewer/loop.h"
#include "frontend/viewer/startup.h"

namespace frontend {

void run_quorvist(display::Display& d, state::State& s, const viewer::PictureChoice& choice) {
  viewer::start_up(d, s, choice);
  if (s.BENCHMARKMODE == 1) report::run_benchmark_mode(d, s);
  viewer::viewer_loop(d, s);
}

}  // namespace frontend
