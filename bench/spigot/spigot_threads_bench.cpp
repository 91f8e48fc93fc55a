// The spigot's passes on 1, 2, ... threads (pass_pipeline.h) beside the
// machine's own scaling: N copies of the single-thread engine, each on its own
// array and pinned to its own processor, side by side. On a machine whose
// processors are one core's two hardware threads, the copies do not scale
// either, and the ratio says what the pipeline itself costs. Also the cost of
// one hand-off, from blocks so small that the hand-offs are all there is.
//
// Figures are ns per cell update; "x copies" is the pipeline's speed over the
// copies' combined speed at the same count (target 0.85 or more). The machine
// may be shared, so compare within one run and repeat when figures wander.
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "pidigits/pass_pipeline.h"

namespace {

constexpr int sizes[] = {100'000, 1'000'000};
constexpr int copy_batches = 4;  // batches each copy sweeps per iteration

// The cells after the run's first pass.
std::vector<uint32_t> started_cells(uint32_t cells) {
  std::vector<uint32_t> a(cells, 0);
  int64_t x;
  reference_passes(a.data(), cells, true, 1, &x);
  return a;
}

void count_updates(benchmark::State& state, double per_iteration) {
  state.counters["updates"] = benchmark::Counter(static_cast<double>(state.iterations()) * per_iteration,
                                                 benchmark::Counter::kIsRate);
}

// The pipeline as Ostravel runs it: the caller takes one batch per iteration.
void pipeline_batches(benchmark::State& state, uint32_t cells, int threads) {
  std::vector<uint32_t> a = started_cells(cells);
  PassPipeline* pipeline = start_pass_pipeline(a.data(), cells, threads, pass_batch, best_block_passes());
  int64_t x[pass_batch];
  next_pass_batch(*pipeline, x);  // past the fill
  for (auto _ : state) {
    next_pass_batch(*pipeline, x);
    benchmark::DoNotOptimize(x);
  }
  stop_pass_pipeline(pipeline);
  count_updates(state, static_cast<double>(pass_batch) * cells);
}

std::vector<int> allowed_processors() {
  std::vector<int> cpus;
  cpu_set_t mask;
  if (sched_getaffinity(0, sizeof mask, &mask) != 0) return cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &mask)) cpus.push_back(c);
  }
  return cpus;
}

// `copies` single-thread engines on arrays of their own, pinned to the first
// allowed processors, each sweeping copy_batches batches per iteration.
void copies_side_by_side(benchmark::State& state, uint32_t cells, int copies) {
  const PassBatchFn passes = best_passes();
  const std::vector<int> cpus = allowed_processors();
  std::vector<std::vector<uint32_t>> arrays(copies, started_cells(cells));
  for (auto _ : state) {
    std::vector<std::thread> threads;
    for (int c = 0; c < copies; ++c) {
      threads.emplace_back([&, c] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpus[c], &one);
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
        int64_t x[pass_batch];
        for (int b = 0; b < copy_batches; ++b) passes(arrays[c].data(), cells, false, pass_batch, x);
        benchmark::DoNotOptimize(x);
      });
    }
    for (std::thread& t : threads) t.join();
  }
  count_updates(state, static_cast<double>(copies) * copy_batches * pass_batch * cells);
}

// Keeps the best rate of each benchmark for the table.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const auto it = run.counters.find("updates");
      if (it == run.counters.end()) continue;
      double& best = best_rate[run.run_name.function_name];
      best = std::max(best, it->second.value);
      best_time[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> best_rate;
  std::map<std::string, double> best_time;
};

std::string name(const char* what, int count, int digits) {
  return std::string(what) + "/" + std::to_string(count) + "/" + std::to_string(digits) + "_digits";
}

}  // namespace

int main(int argc, char** argv) {
  const int processors = static_cast<int>(allowed_processors().size());
  std::vector<int> thread_counts;
  for (int n = 1; n <= std::max(2, processors); ++n) thread_counts.push_back(n);
  thread_counts.push_back(2 * processors);
  thread_counts.push_back(4 * processors);
  thread_counts.erase(std::unique(thread_counts.begin(), thread_counts.end()), thread_counts.end());

  for (int digits : sizes) {
    const uint32_t cells = cells_for_digits(digits);
    for (int n = 1; n <= processors; ++n) {
      benchmark::RegisterBenchmark(name("copies", n, digits).c_str(), copies_side_by_side, cells, n)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MinTime(1.0);
    }
    for (int n : thread_counts) {
      benchmark::RegisterBenchmark(name("threads", n, digits).c_str(), pipeline_batches, cells, n)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MinTime(1.0);
    }
  }
  // Blocks of 16 cells: a batch's sweep is a few hundred nanoseconds, the rest
  // is hand-offs.
  for (int n : thread_counts) {
    benchmark::RegisterBenchmark(name("handoff", n, 0).c_str(), pipeline_batches, 16u * n, n)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->MinTime(0.5);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n%d processors in the affinity mask\n", processors);
  std::printf("%10s %8s %18s %18s %10s %12s\n", "digits", "threads", "pipeline ns/update",
              "copies ns/update", "x copies", "x 1 thread");
  for (int digits : sizes) {
    const auto one = reporter.best_rate.find(name("threads", 1, digits));
    for (int n : thread_counts) {
      const auto it = reporter.best_rate.find(name("threads", n, digits));
      if (it == reporter.best_rate.end()) continue;
      const auto copies = reporter.best_rate.find(name("copies", n, digits));
      const bool have_copies = copies != reporter.best_rate.end();
      std::printf("%10d %8d %18.4f ", digits, n, 1e9 / it->second);
      if (have_copies) {
        std::printf("%18.4f %10.2f ", 1e9 / copies->second, it->second / copies->second);
      } else {
        std::printf("%18s %10s ", "-", "-");
      }
      std::printf("%12.2f\n", one == reporter.best_rate.end() ? 0.0 : it->second / one->second);
    }
  }
  // The machine's own scaling: N copies' combined speed over one copy's.
  for (int digits : sizes) {
    const auto one = reporter.best_rate.find(name("copies", 1, digits));
    for (int n = 2; n <= processors && one != reporter.best_rate.end(); ++n) {
      const auto copies = reporter.best_rate.find(name("copies", n, digits));
      if (copies == reporter.best_rate.end()) continue;
      const double scaling = copies->second / one->second;
      std::printf("%d digits: %d copies side by side run %.2fx one copy%s\n", digits, n, scaling,
                  scaling < 0.8 * n ? ": these processors do not scale (one core's hardware threads, "
                                      "or a busy machine), so only the ratio to the copies says "
                                      "what the pipeline costs"
                                    : "");
    }
  }

  std::printf("\n%8s %22s\n", "threads", "us per batch, 16-cell blocks");
  for (int n : thread_counts) {
    const auto it = reporter.best_time.find(name("handoff", n, 0));
    if (it != reporter.best_time.end()) std::printf("%8d %22.2f\n", n, it->second);
  }

  // The model past this machine. A run of D digits sweeps C = 10D/3 cells with
  // about D passes, B = D/64 batches. With N blocks, a batch costs one block
  // T = 64 * (C/N) * t (t: one thread's ns per update) plus one hand-off h;
  // the leftmost block starts N-1 batches after the rightmost, so N threads
  // take (B + N - 1) * (T + h) against B * T * N for one:
  //   efficiency = B / (B + N - 1) * T / (T + h).
  // Each thread streams its block's cells (4 bytes in, 4 out) and reciprocals
  // (8 bytes) once per batch, 16 bytes per 64 updates: memory ends the scaling
  // where N blocks need more than the machine's bandwidth and no longer fit in
  // its caches (12 bytes a cell).
  const auto one_copy = reporter.best_rate.find(name("copies", 1, 1'000'000));
  const auto handoff = reporter.best_time.find(name("handoff", std::max(2, processors), 0));
  if (one_copy != reporter.best_rate.end() && handoff != reporter.best_time.end()) {
    const double t = 1e9 / one_copy->second;
    const double h = handoff->second * 1e3;  // ns, a batch's tiny sweep included
    std::printf("\nModel from t = %.4f ns per update (one copy, 1,000,000 digits) and h = %.2f us "
                "per hand-off\n",
                t, h / 1e3);
    std::printf("%11s %6s %12s %10s %10s %10s %12s %11s %14s\n", "digits", "N", "block cells",
                "batch us", "fill loss", "h loss", "efficiency", "block KiB", "DRAM GB/s all");
    for (const int64_t digits : {int64_t{1'000'000}, int64_t{16'106'127}}) {
      const double cells = static_cast<double>(cells_for_digits(digits));
      const double batches = static_cast<double>(digits) / pass_batch;
      for (int n : {8, 16, 32, 64}) {
        const double block = cells / n;
        const double batch_ns = pass_batch * block * t;
        const double fill = batches / (batches + n - 1);
        const double overhead = batch_ns / (batch_ns + h);
        std::printf("%11lld %6d %12.0f %10.1f %9.2f%% %9.2f%% %11.1f%% %11.0f %14.1f\n",
                    static_cast<long long>(digits), n, block, batch_ns / 1e3, 100 * (1 - fill),
                    100 * (1 - overhead), 100 * fill * overhead, 12 * block / 1024,
                    16 * cells / (batch_ns + h));
      }
    }
  }
  return 0;
}
