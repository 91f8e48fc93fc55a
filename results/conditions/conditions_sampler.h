#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "results/conditions/energy_counters.h"
#include "results/conditions/run_sample.h"
#include "results/conditions/run_trace.h"
#include "results/conditions/start_conditions.h"

// What the sampler itself cost: its thread's CPU time and how often it woke.
struct SamplerCost {
  uint64_t samples = 0;
  uint64_t wakeups = 0;      // the thread's context switches, voluntary or not
  double cpu_seconds = 0;
};

// The conditions of one measurement: the start's and what the sampler saw.
struct RunConditions {
  StartConditions start;
  std::optional<ValueRange> frequency_mhz;       // over every sample of every measuring processor
  std::optional<double> hottest_start_c, hottest_max_c;
  std::optional<uint64_t> throttle_gained;  // throttle counts at the end minus at the start
  double wall_seconds = 0;
  double own_cpu_seconds = 0;               // this process and the children it waited for
  std::optional<double> others_cpu_seconds; // the measuring processors' busy time minus our own, at least 0
  std::optional<double> steal_seconds;
  std::optional<RunEnergy> energy;          // nothing where the machine has no counters
  std::vector<TracePoint> trace;            // the run's course, at most about 120 points
  SamplerCost sampler;
};

// Samples a measurement's conditions on a thread of its own, about ten times
// a second, from construction until finish(). The root is "/" in the
// programs and a fixture tree in tests.
class ConditionsSampler {
 public:
  ConditionsSampler(std::filesystem::path root, std::vector<int> processors);
  ~ConditionsSampler();
  ConditionsSampler(const ConditionsSampler&) = delete;
  ConditionsSampler& operator=(const ConditionsSampler&) = delete;

  // Stops the thread, takes a last sample and returns what was seen. Call
  // once; a process that waited for its measuring child calls it after the
  // wait, so that the child's CPU time counts as its own. A sampler dropped
  // without it (a run that failed) only stops its thread.
  RunConditions finish();

  // The timed work's boundaries, where the energy counters are read, so that
  // a warm-up or the threads' start does not count. Without them the energy
  // runs from construction to finish().
  void timed_work_begins();
  void timed_work_ends();

 private:
  void run();
  void stop();
  void add(const RunSample& sample);
  void trace(RunSample& sample);

  std::filesystem::path root_;
  RunConditions conditions_;
  SampledFiles files_;
  EnergyCounters energy_;
  std::vector<double> frequencies_;  // every frequency read, for the range
  std::optional<uint64_t> throttle_start_;
  std::optional<ProcessorTimes> times_start_;
  // What the trace's samples are measured from: the look before.
  std::vector<TraceSample> trace_;
  int stat_fd_ = -1;
  std::string stat_text_;
  std::optional<ProcessorTimes> times_before_;
  double own_before_ = 0;
  double seconds_before_ = 0;
  double package_uj_before_ = 0;
  double own_start_ = 0;
  double start_seconds_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool timed_work_ended_ = false;
  std::thread thread_;
};
