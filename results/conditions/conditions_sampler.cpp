#include "results/conditions/conditions_sampler.h"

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
  if (getrusage(who, &usage) != 0) return 0;
  return seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
}

double own_cpu_seconds() { return used_seconds(RUSAGE_SELF) + used_seconds(RUSAGE_CHILDREN); }

double monotonic_seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

std::optional<ProcessorTimes> read_processor_times(const std::filesystem::path& root, const std::vector<int>& processors) {
  const std::optional<std::string> stat = read_text(root / "proc/stat");
  return stat ? processor_times(*stat, processors) : std::nullopt;
}

ValueRange range_of(std::vector<double>& values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {values.front(), median, values.back()};
}

}  // namespace

ConditionsSampler::ConditionsSampler(std::filesystem::path root, std::vector<int> processors)
    : root_(std::move(root)), files_(root_, processors), energy_(root_) {
  conditions_.start = read_start_conditions(root_, processors);
  RunSample first;
  files_.take(first);
  add(first);
  conditions_.hottest_start_c = first.hottest_c;
  throttle_start_ = throttle_count(root_, processors);
  times_start_ = read_processor_times(root_, processors);
  own_start_ = own_cpu_seconds();
  start_seconds_ = monotonic_seconds();
  energy_.begin(start_seconds_);
  thread_ = std::thread([this] { run(); });
}

ConditionsSampler::~ConditionsSampler() { stop(); }

void ConditionsSampler::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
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

void ConditionsSampler::run() {
  RunSample sample;
  std::unique_lock<std::mutex> lock(mutex_);
  while (!wake_.wait_for(lock, sample_interval, [this] { return stopping_; })) {
    files_.take(sample);
    add(sample);
    energy_.poll();
  }
  rusage usage{};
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
  if (!timed_work_ended_) energy_.end(monotonic_seconds());
  conditions_.energy = energy_.result();
  conditions_.wall_seconds = monotonic_seconds() - start_seconds_;
  conditions_.own_cpu_seconds = own_cpu_seconds() - own_start_;
  const std::optional<ProcessorTimes> times_end = read_processor_times(root_, conditions_.start.processors);
  RunSample last;
  files_.take(last);
  add(last);
  if (!frequencies_.empty()) conditions_.frequency_mhz = range_of(frequencies_);
  const std::optional<uint64_t> throttle_end = throttle_count(root_, conditions_.start.processors);
  if (throttle_start_ && throttle_end)
    conditions_.throttle_gained = *throttle_end > *throttle_start_ ? *throttle_end - *throttle_start_ : 0;
  const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  if (times_start_ && times_end) {
    const double busy = tick * static_cast<double>(times_end->busy - std::min(times_end->busy, times_start_->busy));
    conditions_.others_cpu_seconds = std::max(0.0, busy - conditions_.own_cpu_seconds);
    if (times_start_->steal && times_end->steal)
      conditions_.steal_seconds =
          tick * static_cast<double>(*times_end->steal - std::min(*times_end->steal, *times_start_->steal));
  }
  return conditions_;
}
