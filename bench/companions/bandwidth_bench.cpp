// Runs the programs' copy (CopyTeam with each kernel) and a plain reference,
// an OpenMP loop of streaming stores written the obvious way, on the same
// buffers, the same number of threads and the same processors, interleaved,
// and prints each one's best and median and the programs' ratio to it.
//
//   companion_bandwidth_bench [MIB]
//
// MIB sets each buffer's size; by default the programs' own sizing is used.
#include <benchmark/benchmark.h>
#include <immintrin.h>
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "companions/bandwidth/bandwidth_report.h"
#include "companions/bandwidth/buffer_size.h"
#include "companions/bandwidth/cache_size.h"
#include "companions/bandwidth/copy_kernels.h"
#include "companions/bandwidth/copy_team.h"
#include "suite/processors.h"

namespace {

constexpr int copies_per_run = 6;

std::unique_ptr<CopyTeam> team;
std::vector<int> processors;
std::map<std::string, std::vector<double>> figures;  // MB/s of every copy, by benchmark

using Clock = std::chrono::steady_clock;

// Timed as the programs time themselves, from the first thread's start to the
// last one's end, so the ratio compares the copies and not the clocks.
template <typename CopyBlocks>
double timed_parallel(const CopyBlocks& copy_blocks) {
  const size_t threads = processors.size();
  std::vector<Clock::time_point> begin(threads), end(threads);
#pragma omp parallel num_threads(static_cast<int>(threads))
  {
    const size_t t = static_cast<size_t>(omp_get_thread_num());
    begin[t] = Clock::now();
    copy_blocks();
    end[t] = Clock::now();
  }
  return std::chrono::duration<double>(*std::max_element(end.begin(), end.end()) -
                                       *std::min_element(begin.begin(), begin.end()))
      .count();
}

double reference_copy_xmm(char* dst, const char* src, size_t bytes) {
  const long blocks = static_cast<long>(bytes / 16);
  return timed_parallel([=] {
#pragma omp for schedule(static) nowait
    for (long i = 0; i < blocks; ++i)
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst) + i, _mm_load_si128(reinterpret_cast<const __m128i*>(src) + i));
    _mm_sfence();
  });
}

__attribute__((target("avx"))) void copy_ymm_blocks(char* dst, const char* src, long blocks) {
#pragma omp for schedule(static) nowait
  for (long i = 0; i < blocks; ++i)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(dst) + i,
                        _mm256_load_si256(reinterpret_cast<const __m256i*>(src) + i));
  _mm_sfence();
}

double reference_copy_ymm(char* dst, const char* src, size_t bytes) {
  const long blocks = static_cast<long>(bytes / 32);
  return timed_parallel([=] { copy_ymm_blocks(dst, src, blocks); });
}

// OpenMP thread t on processor t, as the programs' worker t.
void pin_openmp_threads() {
#pragma omp parallel num_threads(static_cast<int>(processors.size()))
  pin_to_processor(processors[static_cast<size_t>(omp_get_thread_num())]);
}

void record(benchmark::State& state, const std::string& name, double seconds) {
  const double mb_per_s = copy_mb_per_s(team->buffer_bytes(), seconds);
  figures[name].push_back(mb_per_s);
  state.SetIterationTime(seconds);
}

void BM_ProgramCopy(benchmark::State& state, CopyKernel kernel, const std::string& name) {
  for (auto _ : state) record(state, name, team->timed_copy(kernel));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * team->buffer_bytes()));
}

void BM_ReferenceCopy(benchmark::State& state, double (*copy)(char*, const char*, size_t), const std::string& name) {
  for (auto _ : state) record(state, name, copy(team->destination(), team->source(), team->buffer_bytes()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * team->buffer_bytes()));
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void print_ratio(const std::string& program, const std::string& reference) {
  const std::vector<double>& ours = figures[program];
  const std::vector<double>& theirs = figures[reference];
  if (ours.empty() || theirs.empty()) return;
  const double best_ours = *std::max_element(ours.begin(), ours.end());
  const double best_theirs = *std::max_element(theirs.begin(), theirs.end());
  std::printf("%-14s best %s  median %s | %-16s best %s  median %s | ratio best %.3f  median %.3f\n", program.c_str(),
              mb_per_s_text(best_ours).c_str(), mb_per_s_text(median(ours)).c_str(), reference.c_str(),
              mb_per_s_text(best_theirs).c_str(), mb_per_s_text(median(theirs)).c_str(), best_ours / best_theirs,
              median(ours) / median(theirs));
}

}  // namespace

int main(int argc, char** argv) {
  // Repetitions of the four benchmarks take turns, so a busy spell on the
  // machine does not land on one of them alone.
  std::vector<char*> arguments(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave.data());
  argc = static_cast<int>(arguments.size());
  argv = arguments.data();
  benchmark::Initialize(&argc, argv);
  size_t bytes = automatic_buffer_size(last_level_cache_bytes(), free_memory_bytes()).bytes;
  if (argc > 1) bytes = static_cast<size_t>(std::strtoull(argv[1], nullptr, 10)) << 20;
  processors = usable_processors();
  team = std::make_unique<CopyTeam>(bytes, processors);
  pin_openmp_threads();
  std::printf("buffers: %s each, %zu threads\n", size_text(bytes).c_str(), processors.size());

  const bool avx = avx_usable();
  const auto add = [](benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Iterations(copies_per_run)->Repetitions(5)->Unit(benchmark::kMillisecond);
  };
  add(benchmark::RegisterBenchmark("program/XMM", BM_ProgramCopy, stream_copy_xmm, "program/XMM"));
  add(benchmark::RegisterBenchmark("reference/XMM", BM_ReferenceCopy, reference_copy_xmm, "reference/XMM"));
  if (avx) {
    add(benchmark::RegisterBenchmark("program/YMM", BM_ProgramCopy, stream_copy_ymm, "program/YMM"));
    add(benchmark::RegisterBenchmark("reference/YMM", BM_ReferenceCopy, reference_copy_ymm, "reference/YMM"));
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nMB/s over every copy of every repetition:\n");
  print_ratio("program/XMM", "reference/XMM");
  if (avx) print_ratio("program/YMM", "reference/YMM");
  std::printf("destination checksum after all copies: %s\n", team->destination_matches_source() ? "correct" : "WRONG");
  return 0;
}
