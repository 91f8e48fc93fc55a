// Factors the same workload numbers three ways on one core: the program's
// engine (several numbers interleaved), plain Pollard-Brent rho (one number at
// a time, the same arithmetic) and GNU factor fed through its standard input,
// then prints the rates and the engine's ratio to each.
//
//   companion_factor_bench [COUNT]     (COUNT numbers, default 2000)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "companions/factorize/factor_run.h"
#include "companions/factorize/factor_stream.h"
#include "companions/factorize/rho_lanes.h"
#include "companions/factorize/workload.h"

namespace {

// The workload, filled once in main; every method factors this same list.
std::vector<uint64_t> numbers;
// Each repetition appends one rate, so best() picks among three.
std::map<std::string, std::vector<double>> rates;  // numbers per second, by benchmark

void engine(const std::vector<uint64_t>& work) {
  size_t next = 0;
  // The first callback writes the next number into n and returns false once the list is used up.
  factor_stream([&](uint64_t& n) { return next < work.size() ? (n = work[next++], true) : false; },
                [](uint64_t n, uint64_t divisor) {
                  // A wrong divisor aborts the whole benchmark rather than timing a wrong answer.
                  if (!splits_into_two_primes(n, divisor)) std::abort();
                },
                [] { return true; });
}

// One lane on one number at a time: the same arithmetic without the overlap.
uint64_t rho_divisor(uint64_t n) {
  RhoLane lane;
  start_lane(lane, n);
  for (;;) {
    advance_lanes(&lane, 1);
    // A zero from check_lane means no divisor yet, so the lane advances another step.
    if (const uint64_t divisor = check_lane(lane)) return divisor;
  }
}

void plain_rho(const std::vector<uint64_t>& work) {
  for (const uint64_t n : work)
    if (!splits_into_two_primes(n, rho_divisor(n))) std::abort();
}

void gnu_factor(const std::vector<uint64_t>& work) {
  // The process id keeps runs started at the same time from sharing one file; writing the file and
  // starting the shell fall inside the timed span.
  const std::string path = "/tmp/companion_factor_bench_input." + std::to_string(getpid());
  FILE* file = std::fopen(path.c_str(), "w");
  for (const uint64_t n : work) std::fprintf(file, "%llu\n", static_cast<unsigned long long>(n));
  std::fclose(file);
  // A nonzero exit from the shell aborts; factor's output is discarded.
  if (std::system(("factor < " + path + " > /dev/null").c_str()) != 0) std::abort();
  std::remove(path.c_str());
}

void BM_Factor(benchmark::State& state, void (*method)(const std::vector<uint64_t>&), const std::string& name) {
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    method(numbers);
    // Manual time over the whole list: 2000 numbers in 0.5 s record 4000 numbers per second.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetIterationTime(seconds);
    rates[name].push_back(static_cast<double>(numbers.size()) / seconds);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * numbers.size()));
}

double best(const std::vector<double>& values) {
  double top = 0;
  // Returns 0 for an empty list; rates are positive otherwise.
  for (const double v : values) top = v > top ? v : top;
  return top;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  // Inserted at index 1 so argv[0] stays the program's name.
  arguments.insert(arguments.begin() + 1, interleave.data());
  argc = static_cast<int>(arguments.size());
  argv = arguments.data();
  benchmark::Initialize(&argc, argv);
  // Initialize strips the flags it recognises, so argv[1] is COUNT when one is given.
  const size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2000;
  // Numbers come from workload indices 0 to count-1.
  for (uint64_t index = 0; index < count; ++index) numbers.push_back(workload_semiprime(index).n);

  for (const auto& [name, method] : {std::pair<const char*, void (*)(const std::vector<uint64_t>&)>{"engine", engine},
                                     {"plain_rho", plain_rho},
                                     {"gnu_factor", gnu_factor}})
    benchmark::RegisterBenchmark(name, BM_Factor, method, std::string(name))
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nbest of the repetitions, numbers per second on one core (%zu numbers):\n", numbers.size());
  for (const char* name : {"engine", "plain_rho", "gnu_factor"}) std::printf("  %-10s %8.0f\n", name, best(rates[name]));
  // Ratios of best rates: above 1 means the engine factored more numbers per second.
  std::printf("engine / gnu_factor: %.2f   engine / plain_rho: %.2f\n", best(rates["engine"]) / best(rates["gnu_factor"]),
              best(rates["engine"]) / best(rates["plain_rho"]));
  return 0;
}
