#pragma once
#include <cstdint>

#include "pidigits/spigot_passes.h"

// The spigot's passes on several threads. The cell array is split into one
// block per thread; the owner of a block sweeps it with a batch of passes as
// soon as the block to its right has handed over that batch's carries at the
// boundary. After a fill of one batch per block, every thread works at once,
// and each batch costs one small hand-off per block. The leftmost block's
// carries are the passes' x values, which the caller takes batch by batch.
struct PassPipeline;

// Starts `threads` threads (1 to `cells`) on a[0] .. a[cells-1], which must
// hold the state after the run's first pass and be left alone until the
// pipeline stops. Each sweeps `batch` passes at a time with `engine`, whose
// tables are filled here. Throws std::system_error when a thread cannot start.
PassPipeline* start_pass_pipeline(uint32_t* a, uint32_t cells, int threads, int batch,
                                  PassBlockFn engine);

// Waits for the next batch and copies its `batch` x values, in pass order, to out.
void next_pass_batch(PassPipeline& pipeline, int64_t* out);

// Ends the threads (batches under way are finished and dropped) and frees the pipeline.
void stop_pass_pipeline(PassPipeline* pipeline);

// The first cell of block `block` of `blocks`: blocks differ by at most one cell,
// the larger ones on the right.
uint32_t block_start(uint32_t cells, int blocks, int block);
