#include "pidigits/pass_pipeline.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Batches a block may run ahead of its left neighbour (or of the caller).
constexpr int64_t ring_batches = 4;

// Polls before a waiter sleeps: a pause takes from a few to some 150 cycles by
// processor, so at most about five microseconds, enough to catch a neighbour
// that is about to hand over, short beside a batch (milliseconds at full size),
// and short enough that a thread sharing its processor with the one it waits
// for soon gives the processor up.
constexpr int spin_polls = 128;

// The carries one block hands to the next (or the x values the leftmost block
// hands to the caller), in a ring of batches.
struct Channel {
  std::vector<int64_t> ring;
  std::atomic<int64_t> produced{0};  // batches handed over
  std::atomic<int64_t> consumed{0};  // batches taken, whose slots may be reused
  // Sleeping waiters on either side; a change of either count wakes them.
  std::mutex mutex;
  std::condition_variable changed;
  std::atomic<int> sleepers{0};

  int64_t* slot(int64_t batch_index, int batch) {
    return ring.data() + (batch_index % ring_batches) * batch;
  }
};

}  // namespace

struct PassPipeline {
  uint32_t* a = nullptr;
  int batch = 0;
  PassBlockFn engine = nullptr;
  std::vector<uint32_t> starts;  // block b is a[starts[b]] .. a[starts[b+1]-1]
  // Channel b carries what block b hands leftwards; channel 0 goes to the caller.
  std::vector<std::unique_ptr<Channel>> channels;
  std::atomic<bool> stopping{false};
  std::vector<std::thread> threads;
  int64_t taken = 0;  // batches the caller has taken
};

namespace {

// Spins briefly, then sleeps until ready() or the pipeline stops; true when ready.
template <class Ready>
bool wait_until(PassPipeline& pipeline, Channel& channel, Ready ready) {
  for (int poll = 0; poll < spin_polls; ++poll) {
    if (ready()) return true;
    if (pipeline.stopping.load(std::memory_order_relaxed)) return false;
    __builtin_ia32_pause();
  }
  std::unique_lock<std::mutex> lock(channel.mutex);
  // Counted before the check under the lock, so that a change made after the
  // check sees the sleeper and takes the lock to wake it.
  ++channel.sleepers;
  channel.changed.wait(lock, [&] { return ready() || pipeline.stopping.load(); });
  --channel.sleepers;
  return ready();
}

void wake(Channel& channel) {
  if (channel.sleepers.load() == 0) return;
  std::lock_guard<std::mutex> lock(channel.mutex);
  channel.changed.notify_all();
}

void run_block(PassPipeline& pipeline, int block) {
  const uint32_t lo = pipeline.starts[block];
  const uint32_t hi = pipeline.starts[block + 1];
  const int blocks = static_cast<int>(pipeline.channels.size());
  Channel& out = *pipeline.channels[block];
  Channel* from_right = block + 1 < blocks ? pipeline.channels[block + 1].get() : nullptr;
  for (int64_t b = 0;; ++b) {
    const int64_t* carry_in = nullptr;
    if (from_right) {
      if (!wait_until(pipeline, *from_right, [&] { return from_right->produced.load() > b; })) return;
      carry_in = from_right->slot(b, pipeline.batch);
    }
    if (!wait_until(pipeline, out, [&] { return b - out.consumed.load() < ring_batches; })) return;
    pipeline.engine(pipeline.a, lo, hi, pipeline.batch, carry_in, out.slot(b, pipeline.batch));
    out.produced.store(b + 1);
    wake(out);
    if (from_right) {
      from_right->consumed.store(b + 1);
      wake(*from_right);
    }
  }
}

}  // namespace

uint32_t block_start(uint32_t cells, int blocks, int block) {
  const uint32_t size = cells / blocks;
  const int larger = static_cast<int>(cells % blocks);
  const int smaller = blocks - larger;
  return block <= smaller ? block * size : smaller * size + (block - smaller) * (size + 1);
}

PassPipeline* start_pass_pipeline(uint32_t* a, uint32_t cells, int threads, int batch,
                                  PassBlockFn engine) {
  prepare_block_passes(cells);
  auto pipeline = std::make_unique<PassPipeline>();
  pipeline->a = a;
  pipeline->batch = batch;
  pipeline->engine = engine;
  for (int b = 0; b <= threads; ++b) pipeline->starts.push_back(block_start(cells, threads, b));
  for (int b = 0; b < threads; ++b) {
    pipeline->channels.push_back(std::make_unique<Channel>());
    pipeline->channels.back()->ring.resize(ring_batches * batch);
  }
  try {
    for (int b = 0; b < threads; ++b) pipeline->threads.emplace_back(run_block, std::ref(*pipeline), b);
  } catch (const std::system_error&) {
    stop_pass_pipeline(pipeline.release());
    throw;
  }
  return pipeline.release();
}

void next_pass_batch(PassPipeline& pipeline, int64_t* out) {
  Channel& leftmost = *pipeline.channels[0];
  const int64_t b = pipeline.taken;
  wait_until(pipeline, leftmost, [&] { return leftmost.produced.load() > b; });
  const int64_t* x = leftmost.slot(b, pipeline.batch);
  for (int p = 0; p < pipeline.batch; ++p) out[p] = x[p];
  pipeline.taken = b + 1;
  leftmost.consumed.store(b + 1);
  wake(leftmost);
}

void stop_pass_pipeline(PassPipeline* pipeline) {
  pipeline->stopping.store(true);
  for (auto& channel : pipeline->channels) {
    std::lock_guard<std::mutex> lock(channel->mutex);
    channel->changed.notify_all();
  }
  for (std::thread& thread : pipeline->threads) thread.join();
  delete pipeline;
}
