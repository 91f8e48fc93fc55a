// Cell updates per second of each engine at 20,000 to 1,000,000 digits (arrays
// from the second-level cache's size to well past the last level's), and
// their ratio to the reference engine measured in the same run. Each engine
// also runs with 8 to 64 passes in flight, to show how the wavefront's depth
// pays. Beside each runs its twin held to eight vector registers ("8reg"),
// which stands in for the 32-bit Windows build: a second table gives its
// speed as a share of the normal build's. The machine is shared, so compare
// ratios, not absolute rates, and repeat (--benchmark_repetitions) when they
// wander.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/spigot/eight_register_engines.h"
#include "pidigits/spigot_fast.h"

namespace {

constexpr int sizes[] = {20'000, 100'000, 200'000, 1'000'000};


// Batches of passes from the state after the run's first batch, as the program
// runs them.
void run_batches(benchmark::State& state, PassBatchFn passes, int digits) {
  const uint32_t cells = cells_for_digits(digits);
  std::vector<uint32_t> a(cells, 0);
  int64_t x[pass_batch];
  passes(a.data(), cells, true, pass_batch, x);
  for (auto _ : state) {
    passes(a.data(), cells, false, pass_batch, x);
    benchmark::DoNotOptimize(x);
  }
  state.counters["updates"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * pass_batch * cells, benchmark::Counter::kIsRate);
}

struct Entry {
  std::string name;
  PassBatchFn passes;
};

constexpr const char* eight_register_suffix = "_8reg";

// Each engine and, after it, its eight-register twin.
std::vector<Entry> engines() {
  std::vector<Entry> all;
  for (const char* name : {"reference", "portable", "sse2", "avx2", "avx512"}) {
    if (PassBatchFn passes = pass_engine(name)) {
      all.push_back({name, passes});
      all.push_back({name + std::string(eight_register_suffix), eight_register_engine(name, 0)});
    }
  }
  const std::pair<const char*, PassBatchFn (*)(int)> vector_engines[] = {
      {"sse2", sse2_passes_in_flight},
      {"avx2", avx2_passes_in_flight},
      {"avx512", avx512_passes_in_flight}};
  for (int depth : {8, 16, 32, 64}) {
    for (const auto& [name, in_flight] : vector_engines) {
      if (!pass_engine(name)) continue;
      const std::string label = name + std::string("/") + std::to_string(depth) + "_in_flight";
      all.push_back({label, in_flight(depth)});
      all.push_back({label + eight_register_suffix, eight_register_engine(name, depth)});
    }
  }
  return all;
}

// Keeps the best rate of each benchmark for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const auto it = run.counters.find("updates");
      if (it == run.counters.end()) continue;
      double& best = best_rate[run.run_name.function_name];
      best = std::max(best, it->second.value);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  std::map<std::string, double> best_rate;
};

std::string bench_name(const std::string& engine, int digits) {
  return engine + "/" + std::to_string(digits) + "_digits";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Entry> all = engines();
  for (int digits : sizes) {
    for (const Entry& e : all) {
      benchmark::RegisterBenchmark(bench_name(e.name, digits).c_str(), run_batches, e.passes, digits)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.5);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n%-26s %10s %14s %12s %10s\n", "engine", "digits", "updates/s", "ns/update",
              "x reference");
  for (int digits : sizes) {
    const auto ref = reporter.best_rate.find(bench_name("reference", digits));
    for (const Entry& e : all) {
      const auto it = reporter.best_rate.find(bench_name(e.name, digits));
      if (it == reporter.best_rate.end()) continue;
      const double ratio = ref == reporter.best_rate.end() ? 0 : it->second / ref->second;
      std::printf("%-26s %10d %14.4g %12.3f %10.2f\n", e.name.c_str(), digits, it->second,
                  1e9 / it->second, ratio);
    }
  }

  std::printf("\n%-26s %10s %14s %14s %12s\n", "engine", "digits", "ns/update", "8reg ns/update",
              "8reg speed");
  for (int digits : sizes) {
    for (const Entry& e : all) {
      const auto normal = reporter.best_rate.find(bench_name(e.name, digits));
      const auto eight =
          reporter.best_rate.find(bench_name(e.name + eight_register_suffix, digits));
      if (normal == reporter.best_rate.end() || eight == reporter.best_rate.end()) continue;
      std::printf("%-26s %10d %14.3f %14.3f %12.2f\n", e.name.c_str(), digits, 1e9 / normal->second,
                  1e9 / eight->second, eight->second / normal->second);
    }
  }
  return 0;
}
