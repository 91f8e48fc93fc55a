// Cell updates per second of the spigot passes at a 20,000-digit run.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "pidigits/reference_pass.h"
#include "pidigits/spigot_passes.h"

namespace {

constexpr uint32_t cells = 10 * 20'000 / 3 + 1;

void run_batches(benchmark::State& state, PassBatchFn passes) {
  std::vector<uint32_t> a(cells, 0);
  int64_t x[pass_batch];
  passes(a.data(), cells, true, 1, x);  // the run's first pass fills the cells
  for (auto _ : state) {
    passes(a.data(), cells, false, pass_batch, x);
    benchmark::DoNotOptimize(x);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{pass_batch} * cells);
}

// The plain loop as the Linux program runs it: the baseline.
void BM_reference_passes(benchmark::State& state) { run_batches(state, reference_passes); }

// The same loop in the 32-bit Windows build's arithmetic.
void BM_reference_passes_32bit(benchmark::State& state) {
  run_batches(state, run_reference_passes<int32_t>);
}

// What the program runs on this processor.
void BM_best_passes(benchmark::State& state) { run_batches(state, best_passes()); }

BENCHMARK(BM_reference_passes)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_reference_passes_32bit)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_best_passes)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
