/*
 * Watches a measurement from a background thread that wakes every 100 ms, reads the sampled kernel
 * files, polls the energy counters and adds a trace point. The constructor and finish() take the
 * start and end readings that whole-run figures are differenced from. The thread holds mutex_
 * except while it waits, so timed_work_begins and timed_work_ends wait for a sample in progress to
 * finish. finish() joins the thread first, then reads the end values, takes a last sample and
 * trace point, and fills in RunConditions.
 */
#include "results/conditions/conditions_sampler.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "results/conditions/kernel_files.h"

namespace {

constexpr auto sample_interval = std::chrono::milliseconds(100);

double seconds_of(const timeval& time) { return static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_usec); }

double used_seconds(int who) {
  rusage usage{};
  // A failed getrusage counts as no time, so own time can read low but is never missing.
  if (getrusage(who, &usage) != 0) return 0;
  return seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
}

// Children count only once they have been waited for, so a finish() after the wait includes the
// measuring child's time.
double own_cpu_seconds() { return used_seconds(RUSAGE_SELF) + used_seconds(RUSAGE_CHILDREN); }

double process_cpu_seconds() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return static_cast<double>(used.tv_sec) + 1e-9 * static_cast<double>(used.tv_nsec);
}

double monotonic_seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// A missing /proc/stat gives nothing, and the caller then leaves others' time unknown.
std::optional<ProcessorTimes> read_processor_times(const std::filesystem::path& root, const std::vector<int>& processors) {
  const std::optional<std::string> stat = read_text(root / "proc/stat");
  return stat ? processor_times(*stat, processors) : std::nullopt;
}

// About two minutes of samples before the trace's storage grows.
constexpr size_t trace_reserve = 1200;
// Looks closer together than 50 ms give no rate at all.
constexpr double shortest_rate_seconds = 0.05;
// Only every fifth look reads /proc/stat; with looks 100 ms apart, that is every half second.
constexpr size_t looks_per_load = 5;

}  // namespace

ConditionsSampler::ConditionsSampler(std::filesystem::path root, std::vector<int> processors)
    : root_(std::move(root)), files_(root_, processors), energy_(root_) {
  // The start conditions and the first sample are taken before the thread exists, so they need no
  // lock.
  conditions_.start = read_start_conditions(root_, processors);
  RunSample first;
  files_.take(first);
  add(first);
  conditions_.hottest_start_c = first.hottest_c;
  throttle_start_ = throttle_count(root_, processors);
  times_start_ = read_processor_times(root_, processors);
  own_start_ = own_cpu_seconds();
  // The clock starts after the start readings, so wall_seconds does not include the time those
  // readings took.
  start_seconds_ = monotonic_seconds();
  // By default the energy window runs from here; timed_work_begins restarts it.
  energy_.begin(start_seconds_);
  trace_.reserve(trace_reserve);
  // Kept open so that each load look rereads the file through one descriptor; if the open fails,
  // the fd stays -1 and the trace carries no others' load.
  stat_fd_ = open((root_ / "proc/stat").c_str(), O_RDONLY | O_CLOEXEC);
  times_before_ = times_start_;
  // This is the same process clock that trace() reads as `own`, so the first interval compares
  // like with like.
  own_before_ = process_cpu_seconds();
  seconds_before_ = start_seconds_;
  package_uj_before_ = energy_.package_microjoules();
  // trace() reorders the sample's frequencies, so it is given a copy.
  RunSample at_start = first;
  trace(at_start);
  // The thread starts last, once every field it reads has been set.
  thread_ = std::thread([this] { run(); });
}

ConditionsSampler::~ConditionsSampler() {
  // Stops the thread even when finish() was never called; a second stop finds the thread no longer
  // joinable and returns.
  stop();
  if (stat_fd_ >= 0) close(stat_fd_);
}

void ConditionsSampler::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Setting the flag under the lock means the thread cannot miss it between checking it and
    // starting to wait.
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void ConditionsSampler::add(const RunSample& sample) {
  frequencies_.insert(frequencies_.end(), sample.frequencies_mhz.begin(), sample.frequencies_mhz.end());
  if (sample.hottest_c)
    conditions_.hottest_max_c = std::max(conditions_.hottest_max_c.value_or(-273.0), *sample.hottest_c);
  ++conditions_.sampler.samples;
}

void ConditionsSampler::trace(RunSample& sample) {
  TraceSample point;
  const double now = monotonic_seconds();
  point.seconds = now - start_seconds_;
  std::vector<double>& frequencies = sample.frequencies_mhz;
  if (!frequencies.empty()) {
    // nth_element puts the median in the middle slot: 800, 3000, 1200 MHz give 1200; with an even
    // count, the upper of the two middle values is taken.
    std::nth_element(frequencies.begin(), frequencies.begin() + frequencies.size() / 2, frequencies.end());
    point.frequency_mhz = frequencies[frequencies.size() / 2];
  }
  point.hottest_c = sample.hottest_c;
  // A look right after the one before (the first, the last) says nothing
  // of a rate: a tick of /proc/stat over a millisecond reads as ten processors.
  const double elapsed = now - seconds_before_ >= shortest_rate_seconds ? now - seconds_before_ : 0;
  // This process's own time: its children count only once waited for, after the run.
  const double own = process_cpu_seconds();
  // /proc/stat is made afresh for each read, every interrupt's count with
  // it: read at each look, it cost the sampler more than the rest together.
  // Twice a second still shows a neighbour's load within a run.
  const bool load_look = trace_.size() % looks_per_load == 0 || stopping_;
  std::optional<ProcessorTimes> times;
  if (load_look && stat_fd_ >= 0 && reread_text(stat_fd_, stat_text_))
    times = processor_times(stat_text_, conditions_.start.processors);
  if (elapsed > 0 && times && times_before_) {
    const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    // The min turns a counter that went backwards into zero instead of letting it wrap.
    const double busy = tick * static_cast<double>(times->busy - std::min(times->busy, times_before_->busy));
    // Example: 0.6 s of busy ticks less 0.5 s of own time, over 0.5 s elapsed, gives 0.2 of a
    // processor.
    point.others_load = std::max(0.0, busy - (own - own_before_)) / elapsed;
  }
  const double package_uj = energy_.package_microjoules();
  if (elapsed > 0 && energy_.readable()) point.watts = 1e-6 * (package_uj - package_uj_before_) / elapsed;
  // The before values move only on a load look that had a usable interval, or when no earlier
  // reading exists, so the next rate, watts included, spans back to the last load reading.
  if (load_look && (elapsed > 0 || !times_before_)) {
    times_before_ = times;
    own_before_ = own;
    seconds_before_ = now;
    package_uj_before_ = package_uj;
  }
  trace_.push_back(point);
}

void ConditionsSampler::run() {
  RunSample sample;
  std::unique_lock<std::mutex> lock(mutex_);
  // wait_for returns true once stopping_ is set; each timeout instead takes a sample while holding
  // the lock.
  while (!wake_.wait_for(lock, sample_interval, [this] { return stopping_; })) {
    files_.take(sample);
    add(sample);
    energy_.poll();
    trace(sample);
  }
  rusage usage{};
  // RUSAGE_THREAD measures the calling thread, so this reads the sampler's own cost just before it
  // ends.
  if (getrusage(RUSAGE_THREAD, &usage) == 0) {
    conditions_.sampler.cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
    conditions_.sampler.wakeups = static_cast<uint64_t>(usage.ru_nvcsw + usage.ru_nivcsw);
  }
}

void ConditionsSampler::timed_work_begins() {
  std::lock_guard<std::mutex> lock(mutex_);
  energy_.begin(monotonic_seconds());
}

void ConditionsSampler::timed_work_ends() {
  std::lock_guard<std::mutex> lock(mutex_);
  energy_.end(monotonic_seconds());
  timed_work_ended_ = true;
}

RunConditions ConditionsSampler::finish() {
  stop();
  // Without timed_work_ends, the energy window closes here.
  if (!timed_work_ended_) energy_.end(monotonic_seconds());
  conditions_.energy = energy_.result();
  conditions_.wall_seconds = monotonic_seconds() - start_seconds_;
  conditions_.own_cpu_seconds = own_cpu_seconds() - own_start_;
  const std::optional<ProcessorTimes> times_end = read_processor_times(root_, conditions_.start.processors);
  RunSample last;
  files_.take(last);
  add(last);
  trace(last);
  conditions_.trace = compact_trace(trace_);
  conditions_.frequency_mhz = range_of(frequencies_);
  const std::optional<uint64_t> throttle_end = throttle_count(root_, conditions_.start.processors);
  if (throttle_start_ && throttle_end)
    conditions_.throttle_gained = *throttle_end > *throttle_start_ ? *throttle_end - *throttle_start_ : 0;
  const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  if (times_start_ && times_end) {
    const double busy = tick * static_cast<double>(times_end->busy - std::min(times_end->busy, times_start_->busy));
    // Example: 12.0 busy seconds less 10.0 of our own leaves 2.0 for others; when own time exceeds
    // busy time, the result is 0.
    conditions_.others_cpu_seconds = std::max(0.0, busy - conditions_.own_cpu_seconds);
    if (times_start_->steal && times_end->steal)
      conditions_.steal_seconds =
          tick * static_cast<double>(*times_end->steal - std::min(*times_end->steal, *times_start_->steal));
  }
  return conditions_;
}
