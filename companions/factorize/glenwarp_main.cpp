/*
 * Entry of Glenwarp.elf: answers help and version requests, parses an optional "--per-core" and a
 * seconds argument, and either hands a per-core run to run_per_core or runs the sampled
 * factorization on every usable processor. The sampled run prints each sample as it comes, then
 * the totals, the rates' summary and interval, what ended the run and the energy; it records the
 * result with record_measurement and prints the result line last. Usage errors exit with 2, a
 * failed start or a wrong result with 1.
 */
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "companions/common/summary.h"
#include "companions/factorize/factor_lines.h"
#include "companions/factorize/factor_run.h"
#include "companions/factorize/factor_samples.h"
#include "companions/factorize/factor_stream.h"
#include "companions/factorize/factorization_record.h"
#include "companions/factorize/per_core_run.h"
#include "results/conditions/condition_flags.h"
#include "results/conditions/conditions_sampler.h"
#include "results/record/record_append.h"
#include "suite/grouping.h"
#include "suite/help_texts.h"
#include "suite/processors.h"
#include "suite/program_info.h"

namespace {

// Short enough that a steady machine reaches the interval in a few seconds,
// long enough that a scheduler tick costs a sample under 2%.
constexpr double sample_seconds = 0.5;
// The run that chooses its own length stops by 12 s, warm-up included: three
// times the 4 s this program took before it chose.
const StoppingRule stopping_rule{23, 0.01};
// A per-core run takes this on every processor in turn, in shorter samples
// so that each processor's interval has samples enough.
constexpr double default_seconds_each = 2.0;
constexpr double per_core_sample_seconds = 0.25;

// Rounds to the nearest whole and groups: 12345.6 gives "12,346".
std::string rate_text(double rate) { return grouped(static_cast<uint64_t>(std::llround(rate))); }

}  // namespace

int main(int argc, char** argv) {
  // Line buffering puts each progress line out as it is printed, even when stdout is a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // With no argv[0] the messages name the program itself.
  const char* program = argc > 0 ? argv[0] : "Glenwarp.elf";
  switch (info_request(argc, argv)) {
    case InfoRequest::help:
      std::printf("Glenwarp.elf measures integer factorizations per second: one thread per processor factors\n"
                  "a fixed series of 64-bit products of two 32-bit primes with Pollard-Brent rho and\n"
                  "checks every result. With --per-core it factors on one processor at a time and names the\n"
                  "highest and lowest. Each result is also recorded in\n"
                  "$XDG_STATE_HOME/quorvist/results.jsonl (see quorvist-results).\n");
      std::fputs(glenwarp_usage(program).c_str(), stdout);
      return 0;
    case InfoRequest::version:
      std::printf("%s\n", version_line("Glenwarp.elf").c_str());
      return 0;
    case InfoRequest::none:
      break;
  }
  // "--per-core" counts only as the first argument, and the seconds then come second.
  // "Glenwarp.elf 5" factors for 5 s, "Glenwarp.elf --per-core 3" gives 3 s to each processor, and
  // "Glenwarp.elf 5 6" has too many arguments.
  const bool per_core = argc > 1 && std::string(argv[1]) == "--per-core";
  const int first_argument = per_core ? 2 : 1;
  std::optional<double> given_seconds;
  if (argc > first_argument + 1) {
    std::fprintf(stderr, "%s: too many arguments (at most %s)\n", program,
                 per_core ? "--per-core and the seconds" : "one");
    std::fputs(glenwarp_usage(program).c_str(), stderr);
    return 2;
  }
  if (argc == first_argument + 1) {
    // A negative return covers every bad text, such as "1e1", "-1" or "90".
    given_seconds = parse_factor_seconds(argv[first_argument]);
    if (*given_seconds < 0) {
      std::fprintf(stderr, "%s: the seconds must be a number from 0.01 to 60, not \"%s\"\n", program,
                   argv[first_argument]);
      std::fputs(glenwarp_usage(program).c_str(), stderr);
      return 2;
    }
  }
  // A per-core run returns run_per_core's exit status; by default each processor gets 2 s in 0.25
  // s samples.
  if (per_core) return run_per_core(given_seconds.value_or(default_seconds_each), per_core_sample_seconds);

  const std::vector<int> processors = usable_processors();
  std::printf("Integer factorization: 64-bit semiprimes with two 32-bit prime factors, a fixed seeded series\n");
  std::printf("method: Pollard-Brent rho in Montgomery arithmetic, %zu numbers interleaved per thread\n",
              lanes_per_thread);
  if (given_seconds)
    std::printf("threads: %zu, one per processor; factoring for %.2f s after a %.1f s warm-up; every result checked\n",
                processors.size(), *given_seconds, sample_seconds);
  else
    std::printf("threads: %zu, one per processor; factoring in %.1f s samples after one to warm up, until the\n"
                "median's 95%% interval is within +-%g%% or %zu samples are taken; every result checked\n",
                processors.size(), sample_seconds, 100 * stopping_rule.half_width, stopping_rule.cap);

  FactorSamples sampled;
  ConditionsSampler sampler("/", processors);
  try {
    sampled = factor_in_samples(processors, sample_seconds, given_seconds, stopping_rule,
                                [&sampler](double elapsed, uint64_t factored, bool warm_up) {
                                  // The sampler's timed part starts at the warm-up sample, where
                                  // the timed factoring begins.
                                  if (warm_up) sampler.timed_work_begins();
                                  std::printf("  %.1f s: %s numbers factored%s\n", elapsed, grouped(factored).c_str(),
                                              warm_up ? " (warm-up)" : "");
                                });
    sampler.timed_work_ends();
  } catch (const std::system_error&) {
    std::printf("%s\n", factorization_failure_line("the threads could not be started").c_str());
    return 1;
  }
  const RunConditions conditions = sampler.finish();
  const FactorRunResult& result = sampled.result;
  const SampledRun& run = sampled.run;
  // Unpinned threads are only noted; the run and its figure still count.
  if (!result.pinned) std::printf("note: not every thread could be pinned to its processor\n");
  // A wrong result ends the program before any record is made, after naming each number and
  // divisor that failed the check.
  if (!result.wrong.empty()) {
    for (const WrongFactorization& wrong : result.wrong)
      std::printf("WRONG: %" PRIu64 " is not %" PRIu64 " times a prime\n", wrong.n, wrong.divisor);
    std::printf("%s\n", factorization_failure_line("WRONG RESULT").c_str());
    return 1;
  }
  std::printf("numbers factored: %s in %.3f s, each checked: two primes whose product is the number\n",
              grouped(result.factored).c_str(), result.seconds);
  // The best and mean come from summarize, the median from the SampledRun.
  const Summary rates = summarize(run.samples);
  std::printf("rates of %zu samples: median %s, best %s, mean %s; the median's 95%% interval: %s%s\n",
              run.samples.size(), rate_text(run.median).c_str(), rate_text(rates.best).c_str(),
              rate_text(rates.mean).c_str(), interval_line(run, rate_text).c_str(),
              noisy(run) ? " (wider than +-5%: the machine was busy or the figures are noisy)" : "");
  std::printf("ended by %s\n", run_end_text(run.end, stopping_rule).c_str());
  std::printf("%s\n",
              energy_line(conditions.energy, static_cast<double>(sampled.timed_factored), "factorizations").c_str());
  const Record record = factorization_record({sampled, conditions});
  // Before the result line, which stays the last one whatever the record's fate.
  record_measurement(record);
  // The first disturbance among the conditions' flags, if there is one, takes the doubt's place
  // before the rate.
  std::printf("%s\n", factorization_result_line(result.threads, run.median, run,
                                                first_disturbance(condition_flags(conditions)))
                          .c_str());
  return 0;
}
