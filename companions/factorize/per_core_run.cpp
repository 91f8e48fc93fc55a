#include "companions/factorize/per_core_run.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "companions/factorize/per_core_lines.h"
#include "companions/factorize/factor_lines.h"
#include "companions/factorize/factor_run.h"
#include "companions/factorize/factor_samples.h"
#include "companions/factorize/factor_stream.h"
#include "suite/processors.h"
#include "results/record/record_append.h"
#include "results/conditions/conditions_sampler.h"
#include "companions/common/summary.h"

namespace {

// One processor's run, with what its sampler saw.
struct ProcessorRun {
  ProcessorFigure figure;
  std::vector<double> rates;
  RunConditions conditions;
  bool wrong = false;
};

ProcessorRun measure(const ProcessorSlot& slot, double seconds, double sample_seconds) {
  ProcessorRun run;
  run.figure.slot = slot;
  if (slot.state != ProcessorSlot::State::measurable) return run;
  ConditionsSampler sampler("/", {slot.processor});
  // The length given is kept on every processor: the stopping rule does not apply.
  const FactorSamples sampled =
      factor_in_samples({slot.processor}, sample_seconds, seconds, StoppingRule{}, [&sampler](double, uint64_t, bool warm_up) {
        if (warm_up) sampler.timed_work_begins();
      });
  sampler.timed_work_ends();
  const FactorRunResult& result = sampled.result;
  run.conditions = sampler.finish();
  run.figure.pinned = result.pinned;
  run.wrong = !result.wrong.empty();
  for (const WrongFactorization& wrong : result.wrong)
    std::printf("WRONG on processor %d: %" PRIu64 " is not %" PRIu64 " times a prime\n", slot.processor, wrong.n,
                wrong.divisor);
  if (!result.pinned || run.wrong || result.seconds <= 0) return run;
  run.rates = sampled.run.samples;
  run.figure.figure = sampled.run.median;
  run.figure.spread = summarize(run.rates).spread;
  run.figure.interval = interval_text(sampled.run);
  return run;
}

nlohmann::ordered_json processor_json(const ProcessorRun& run) {
  const ProcessorFigure& f = run.figure;
  nlohmann::ordered_json json;
  json["processor"] = f.slot.processor;
  json["core_type"] = f.slot.core_type.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(f.slot.core_type);
  json["siblings"] = f.slot.siblings;
  if (f.slot.state != ProcessorSlot::State::measurable) {
    json["state"] = f.slot.state == ProcessorSlot::State::offline ? "offline" : "not allowed";
    return json;
  }
  if (!f.figure) {
    json["state"] = f.pinned ? "failed" : "not pinned";
    return json;
  }
  json["state"] = "measured";
  json["figure"] = std::nearbyint(*f.figure * 10) / 10;
  json["spread"] = std::nearbyint(f.spread * 10000) / 10000;
  nlohmann::ordered_json rates = nlohmann::ordered_json::array();
  for (const double rate : run.rates) rates.push_back(std::nearbyint(rate * 10) / 10);
  json["samples"] = rates;
  nlohmann::ordered_json flags = nlohmann::ordered_json::array();
  for (const ConditionFlag& flag : condition_flags(run.conditions))
    flags.push_back({{"flag", flag.name}, {"reason", flag.reason}});
  json["flags"] = flags;
  json["conditions"] = conditions_json(run.conditions, "");
  return json;
}

}  // namespace

int run_per_core(double seconds_each, double sample_seconds) {
  const std::vector<ProcessorSlot> layout = read_processor_layout("/", usable_processors());
  std::printf("Integer factorization on one processor at a time, %.2f s each; every result checked\n", seconds_each);
  std::printf("processors the kernel knows: %zu; cores as thread_siblings_list groups them\n", layout.size());

  std::vector<int> measuring;
  for (const ProcessorSlot& slot : layout)
    if (slot.state == ProcessorSlot::State::measurable) measuring.push_back(slot.processor);
  ConditionsSampler whole_run("/", measuring);
  std::vector<ProcessorRun> runs;
  bool wrong = false;
  try {
    for (const ProcessorSlot& slot : layout) {
      runs.push_back(measure(slot, seconds_each, sample_seconds));
      wrong = wrong || runs.back().wrong;
      std::printf("%s\n", per_core_lines({runs.back().figure}).front().c_str());
    }
  } catch (const std::system_error&) {
    std::printf("%s\n", factorization_failure_line("the threads could not be started").c_str());
    return 1;
  }
  const RunConditions conditions = whole_run.finish();
  if (wrong) {
    std::printf("%s\n", factorization_failure_line("WRONG RESULT").c_str());
    return 1;
  }

  std::vector<ProcessorFigure> figures;
  Measurement measurement;
  measurement.per_processor = nlohmann::ordered_json::array();
  double sum = 0;
  for (const ProcessorRun& run : runs) {
    figures.push_back(run.figure);
    measurement.per_processor.push_back(processor_json(run));
    if (run.figure.figure) {
      sum += *run.figure.figure;
      measurement.samples.push_back(*run.figure.figure);
    }
  }
  for (const std::string& line : extremes_lines(figures)) std::printf("%s\n", line.c_str());
  if (!measurement.samples.empty()) {
    measurement.program = "Glenwarp.elf";
    measurement.measured = {{"per_core", true},
                            {"seconds_each", std::nearbyint(seconds_each * 1000) / 1000},
                            {"processors_measured", measurement.samples.size()}};
    // The mean of the processors alone, so that a change says how the
    // machine's cores moved as a whole; each processor's own is kept beside it.
    measurement.figure = sum / static_cast<double>(measurement.samples.size());
    measurement.unit = "FPS";
    measurement.code_path = "Pollard-Brent rho, Montgomery arithmetic, " + std::to_string(lanes_per_thread) + " lanes";
    record_measurement(measurement, conditions);
  }
  std::printf("%s\n", per_core_result_line(figures).c_str());
  return measurement.samples.empty() ? 1 : 0;
}
