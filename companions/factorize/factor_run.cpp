/*
 * Runs the timed multi-threaded factorization and checks every divisor found. run_factorization
 * starts one worker per processor; each pins itself and, in factor_share, feeds its strided share
 * of the workload to factor_stream, counting checked results in its own ThreadTally. The calling
 * thread sleeps in short steps, calls `sample` on a fixed schedule with the summed counts, and
 * sets SharedRun::stop at the deadline, when `sample` returns false, or when a worker stored a
 * wrong result; it then joins the workers and builds the result from their tallies.
 */
#include "companions/factorize/factor_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "companions/factorize/factor_stream.h"
#include "companions/factorize/primality.h"
#include "suite/processors.h"
#include "companions/factorize/workload.h"

namespace {

using Clock = std::chrono::steady_clock;

// One cache line per thread, so the counters do not bounce between cores.
struct alignas(64) ThreadTally {
  std::atomic<uint64_t> factored{0};
  Clock::time_point begin;
  Clock::time_point end;
  bool pinned = false;
};

struct SharedRun {
  std::atomic<bool> stop{false};
  std::mutex wrong_lock;
  std::vector<WrongFactorization> wrong;
};

void factor_share(size_t thread, size_t threads, ThreadTally& tally, SharedRun& run) {
  uint64_t next_index = thread;
  // `next` always yields a number, so the stream ends only when keep_going sees stop.
  const auto next = [&](uint64_t& n) {
    n = workload_semiprime(next_index).n;
    next_index += threads;
    return true;
  };
  const auto found = [&](uint64_t n, uint64_t divisor) {
    if (splits_into_two_primes(n, divisor)) {
      tally.factored.fetch_add(1, std::memory_order_relaxed);
      return;
    }
    // Only wrong results take the lock, since several threads may store one at once; setting stop
    // makes every thread end at its next block of steps.
    std::lock_guard<std::mutex> hold(run.wrong_lock);
    run.wrong.push_back({n, divisor});
    run.stop.store(true);
  };
  tally.begin = Clock::now();
  factor_stream(next, found, [&] { return !run.stop.load(std::memory_order_relaxed); });
  tally.end = Clock::now();
}

}  // namespace

bool splits_into_two_primes(uint64_t n, uint64_t divisor) {
  if (divisor <= 1 || divisor >= n || n % divisor != 0) return false;
  const uint64_t cofactor = n / divisor;
  return divisor * cofactor == n && is_prime(divisor) && is_prime(cofactor);
}

FactorRunResult run_factorization(double seconds, double sample_seconds, const std::vector<int>& processors,
                                  const std::function<bool(double, uint64_t)>& sample) {
  const size_t threads = processors.size();
  std::vector<ThreadTally> tallies(threads);
  SharedRun run;
  std::vector<std::thread> workers;
  try {
    for (size_t t = 0; t < threads; ++t)
      workers.emplace_back([&, t] {
        tallies[t].pinned = pin_to_processor(processors[t]);
        factor_share(t, threads, tallies[t], run);
      });
  } catch (...) {
    run.stop.store(true);
    for (std::thread& worker : workers) worker.join();
    throw;
  }

  const auto total = [&] {
    uint64_t sum = 0;
    for (const ThreadTally& tally : tallies) sum += tally.factored.load(std::memory_order_relaxed);
    return sum;
  };
  const auto duration = [](double s) { return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)); };
  const auto start = Clock::now();
  const auto deadline = start + duration(seconds);
  const auto step = duration(sample_seconds);
  auto next_sample = start + step;
  bool going_on = true;
  while (going_on && !run.stop.load() && Clock::now() < deadline) {
    // Waking at least every 50 ms lets a stop from a wrong result end the run within about that
    // long rather than at the next sample.
    std::this_thread::sleep_until(std::min({deadline, next_sample, Clock::now() + std::chrono::milliseconds(50)}));
    const auto now = Clock::now();
    // No sample is taken at or after the deadline. Adding step to the schedule, not to now, keeps
    // samples at start + k × step.
    if (now >= next_sample && now < deadline) {
      going_on = sample(std::chrono::duration<double>(now - start).count(), total());
      next_sample += step;
    }
  }
  run.stop.store(true);
  for (std::thread& worker : workers) worker.join();

  FactorRunResult result;
  result.threads = threads;
  result.factored = total();
  result.wrong = run.wrong;
  Clock::time_point first = tallies[0].begin;
  Clock::time_point last = tallies[0].end;
  for (const ThreadTally& tally : tallies) {
    first = std::min(first, tally.begin);
    last = std::max(last, tally.end);
    result.pinned = result.pinned && tally.pinned;
  }
  result.seconds = std::chrono::duration<double>(last - first).count();
  return result;
}
