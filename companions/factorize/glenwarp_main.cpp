#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "companions/common/summary.h"
#include "companions/factorize/factor_lines.h"
#include "companions/factorize/factor_run.h"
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

// Long enough for a steady figure, short enough for the front end's wait.
constexpr double default_seconds = 4.0;
// A per-core run takes this on every processor in turn.
constexpr double default_seconds_each = 2.0;

std::string rate_text(double rate) { return grouped(static_cast<uint64_t>(std::llround(rate))); }

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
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
  const bool per_core = argc > 1 && std::string(argv[1]) == "--per-core";
  const int first_argument = per_core ? 2 : 1;
  double seconds = per_core ? default_seconds_each : default_seconds;
  if (argc > first_argument + 1) {
    std::fprintf(stderr, "%s: too many arguments (at most %s)\n", program,
                 per_core ? "--per-core and the seconds" : "one");
    std::fputs(glenwarp_usage(program).c_str(), stderr);
    return 2;
  }
  if (argc == first_argument + 1) {
    seconds = parse_factor_seconds(argv[first_argument]);
    if (seconds < 0) {
      std::fprintf(stderr, "%s: the seconds must be a number from 0.01 to 60, not \"%s\"\n", program,
                   argv[first_argument]);
      std::fputs(glenwarp_usage(program).c_str(), stderr);
      return 2;
    }
  }
  if (per_core) return run_per_core(seconds);

  const std::vector<int> processors = usable_processors();
  std::printf("Integer factorization: 64-bit semiprimes with two 32-bit prime factors, a fixed seeded series\n");
  std::printf("method: Pollard-Brent rho in Montgomery arithmetic, %zu numbers interleaved per thread\n",
              lanes_per_thread);
  std::printf("threads: %zu, one per processor; factoring for %.2f s; every result checked\n", processors.size(),
              seconds);

  FactorRunResult result;
  std::vector<ProgressSample> samples;
  ConditionsSampler sampler("/", processors);
  try {
    result = run_factorization(seconds, processors, [&samples](double elapsed, uint64_t factored) {
      samples.push_back({elapsed, factored});
      std::printf("  %.0f s: %s numbers factored\n", elapsed, grouped(factored).c_str());
    });
  } catch (const std::system_error&) {
    std::printf("%s\n", factorization_failure_line("the threads could not be started").c_str());
    return 1;
  }
  const RunConditions conditions = sampler.finish();
  if (!result.pinned) std::printf("note: not every thread could be pinned to its processor\n");
  if (!result.wrong.empty()) {
    for (const WrongFactorization& wrong : result.wrong)
      std::printf("WRONG: %" PRIu64 " is not %" PRIu64 " times a prime\n", wrong.n, wrong.divisor);
    std::printf("%s\n", factorization_failure_line("WRONG RESULT").c_str());
    return 1;
  }
  std::printf("numbers factored: %s in %.3f s, each checked: two primes whose product is the number\n",
              grouped(result.factored).c_str(), result.seconds);
  samples.push_back({result.seconds, result.factored});
  const std::vector<double> per_second = per_second_rates(samples);
  const Summary rates = summarize(per_second);
  std::printf("per-second rates: best %s, median %s, mean %s, spread %.1f%%%s\n", rate_text(rates.best).c_str(),
              rate_text(rates.median).c_str(), rate_text(rates.mean).c_str(), 100 * rates.spread,
              noisy(rates) ? " (above 10%: the machine was busy or the figures are noisy)" : "");
  const Record record = factorization_record({result, per_second, conditions});
  // Before the result line, which stays the last one whatever the record's fate.
  record_measurement(record);
  std::printf("%s\n", factorization_result_line(result.threads, result.factored, result.seconds, rates.spread,
                                                first_disturbance(condition_flags(conditions)))
                          .c_str());
  return 0;
}
