#include "pidigits/engine.h"
#include "pidigits/pass_pipeline.h"

namespace ostravel {

void InFunctionOnThreads(int threads) {
  // The first pass as the single-thread run makes it: the digits and the time
  // to the first one stay the same.
  reference_passes(a, cell_count, true, 1, pass_x);
  bool done = consume_passes(1);
  if (!done) {
    PassPipeline* pipeline =
        start_pass_pipeline(a, cell_count, threads, pass_batch, best_block_passes());
    while (!done) {
      next_pass_batch(*pipeline, pass_x);
      done = consume_passes(pass_batch);
    }
    stop_pass_pipeline(pipeline);
  }
  fflush(fp_outLOG);
}

}  // namespace ostravel
