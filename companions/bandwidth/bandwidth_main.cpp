// One source for both bandwidth programs: COPY_WITH_YMM selects the 256-bit
// AVX build, otherwise the 128-bit SSE2 build is made.
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "companions/bandwidth/bandwidth_args.h"
#include "companions/bandwidth/bandwidth_record.h"
#include "companions/bandwidth/bandwidth_report.h"
#include "companions/bandwidth/buffer_size.h"
#include "companions/bandwidth/cache_size.h"
#include "companions/bandwidth/copy_kernels.h"
#include "companions/bandwidth/copy_team.h"
#include "companions/common/summary.h"
#include "results/conditions/condition_flags.h"
#include "results/conditions/conditions_sampler.h"
#include "results/record/record_append.h"
#include "suite/help_texts.h"
#include "suite/processors.h"
#include "suite/program_info.h"

namespace {

#if COPY_WITH_YMM
// Chosen once per build: the name goes into the help, version and record, the width into every
// output line, and the kernel into each timed copy.
const char* const program_name = "Femsorid.elf";
const std::string register_width = "YMM";
const char* const kernel_description = "256-bit AVX loads and non-temporal stores";
constexpr CopyKernel copy_kernel = stream_copy_ymm;
#else
const char* const program_name = "Ruvalto.elf";
const std::string register_width = "XMM";
const char* const kernel_description = "128-bit SSE2 loads and non-temporal stores";
constexpr CopyKernel copy_kernel = stream_copy_xmm;
#endif

constexpr size_t mib = size_t{1} << 20;

// Without a count, copies go on until the median's interval is within
// +-1%, or 18 are taken: three times the six this program took before it chose.
const StoppingRule stopping_rule{18, 0.01};

// The failure goes to stdout as the last line, where the result line would otherwise be, and the
// exit status is 1, distinct from 2 for a bad command line.
int fail(const std::string& reason) {
  std::printf("%s\n", bandwidth_failure_line(register_width, reason).c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Line buffering makes each progress line appear when it is printed, even when stdout is a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // argc can be 0, and then the build's own name stands in for argv[0].
  const std::string program = argc > 0 ? argv[0] : program_name;
  switch (info_request(argc, argv)) {
    case InfoRequest::help:
      std::printf("%s measures memory bandwidth: one thread per processor copies its part of a buffer\n"
                  "with %s, each repetition timed from the first\n"
                  "thread's start to the last one's end. Each result is also recorded in\n"
                  "$XDG_STATE_HOME/quorvist/results.jsonl (see quorvist-results).\n%s",
                  program_name, kernel_description, bandwidth_usage(program).c_str());
      return 0;
    case InfoRequest::version:
      std::printf("%s\n", version_line(program_name).c_str());
      return 0;
    case InfoRequest::none:
      break;
  }
  const ParsedBandwidthArgs parsed = parse_bandwidth_args(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(), bandwidth_usage(program).c_str());
    return 2;
  }
  const BandwidthArgs& args = parsed.args;

  std::printf("%s memory bandwidth: copy with %s, counted as STREAM counts it\n", register_width.c_str(),
              kernel_description);
  // This check must come before any copy, because stream_copy_ymm would stop the process on a
  // processor without AVX; in the XMM build the condition is constant false.
  if (COPY_WITH_YMM && !avx_usable()) return fail("this processor has no AVX");

  const size_t cache_bytes = last_level_cache_bytes();
  std::printf("last-level cache: %s\n", cache_bytes > 0 ? size_text(cache_bytes).c_str() : "unknown");
  // The parser caps buffer_mib at 65536, so this product is at most 64 GiB per buffer.
  size_t buffer_bytes = args.buffer_mib * mib;
  if (args.buffer_mib == 0) {
    const BufferSize size = automatic_buffer_size(cache_bytes, free_memory_bytes());
    buffer_bytes = size.bytes;
    if (size.limited_by_memory) std::printf("buffers limited to a quarter of the free memory each\n");
  }
  if (cache_bytes > 0 && 2 * buffer_bytes < 4 * cache_bytes)
    std::printf("note: the buffers are smaller than four times the cache, so caching inflates the figures\n");

  const std::vector<int> processors = usable_processors();
  std::unique_ptr<CopyTeam> team;
  try {
    // The constructor allocates both buffers and starts one pinned worker per processor. Its two
    // documented exceptions become failure lines here.
    team = std::make_unique<CopyTeam>(buffer_bytes, processors);
  } catch (const std::bad_alloc&) {
    return fail("no memory for two buffers of " + size_text(buffer_bytes));
  } catch (const std::system_error&) {
    return fail("the worker threads could not be started");
  }
  std::printf("buffers: source and destination of %s each\n", size_text(buffer_bytes).c_str());
  std::string processor_list;
  for (const int processor : processors) processor_list += " " + std::to_string(processor);
  std::printf("threads: %zu, %s to processors%s\n", team->threads(), team->all_pinned() ? "pinned" : "NOT all pinned",
              processor_list.c_str());

  ConditionsSampler sampler("/", processors);
  // The first copy is timed and shown but kept out of figures, and it runs before the sampler
  // starts watching the timed work.
  std::printf("warm-up: %s\n", mb_per_s_text(copy_mb_per_s(buffer_bytes, team->timed_copy(copy_kernel))).c_str());
  sampler.timed_work_begins();
  std::vector<double> figures;
  figures.reserve(stopping_rule.cap);
  std::optional<RunEnd> end;
  if (args.repetitions == 0)
    std::printf("copies until the median's 95%% interval is within +-%g%% or %zu are taken\n",
                100 * stopping_rule.half_width, stopping_rule.cap);
  // With a count, the loop ends once that many figures exist. Without one, run_end decides after
  // each copy, and the loop ends when it returns a value.
  while (!end) {
    figures.push_back(copy_mb_per_s(buffer_bytes, team->timed_copy(copy_kernel)));
    std::printf("repetition %zu: %s\n", figures.size(), mb_per_s_text(figures.back()).c_str());
    if (args.repetitions > 0) {
      if (figures.size() == static_cast<size_t>(args.repetitions)) end = RunEnd::length_given;
    } else {
      end = run_end(figures, stopping_rule);
    }
  }
  sampler.timed_work_ends();
  const RunConditions conditions = sampler.finish();
  // The checksum pass runs after the sampler has finished, so its work is not counted in the run's
  // conditions. The thread count is read before reset joins the workers and frees both buffers.
  const bool correct = team->destination_matches_source();
  const size_t threads = team->threads();
  team.reset();
  if (!correct) return fail("the destination checksum is WRONG after the copies");
  std::printf("destination checksum: correct\n");

  const Summary summary = summarize(figures);
  const SampledRun run = sampled_run(figures, *end);
  std::printf("best %s, median %s, mean %s; the median's 95%% interval: %s%s\n", mb_per_s_text(summary.best).c_str(),
              mb_per_s_text(summary.median).c_str(), mb_per_s_text(summary.mean).c_str(),
              interval_line(run, mb_per_s_text).c_str(),
              noisy(run) ? " (wider than +-5%: the machine was busy or the figures are noisy)" : "");
  std::printf("ended by %s\n", run_end_text(run.end, stopping_rule).c_str());
  // Each copy reads and writes every byte once; for example, a 1 GiB buffer (1,073,741,824 bytes)
  // copied 10 times gives about 21,474.8 MB.
  const double megabytes_copied = 2.0 * static_cast<double>(buffer_bytes) * static_cast<double>(figures.size()) / 1e6;
  std::printf("%s\n", energy_line(conditions.energy, megabytes_copied, "MB copied").c_str());
  const Record record = bandwidth_record({program_name, register_width, args, threads, buffer_bytes, run, conditions});
  // Before the result line, which stays the last one whatever the record's fate.
  record_measurement(record);
  // record.figure is the best or the mean, as chosen by args.figure, so the last line and the
  // record report the same number.
  std::printf("%s\n", bandwidth_result_line(register_width, threads, args.figure, buffer_bytes, record.figure, run,
                                            first_disturbance(condition_flags(conditions)))
                          .c_str());
  return 0;
}
