#include "frontend/display/pacer.h"

#include <algorithm>
#include <utility>

namespace display {

namespace {

// Until the first Present the window shows the screen image at this interval.
constexpr double follow_interval_ms = 32;

// A frame-limit call this late after its slot still counts as on time.
constexpr double frame_slack_ms = 32;

// Longest sleep between two looks at the window while waiting.
constexpr double wait_slice_ms = 10;

}  // namespace

Pacer::Pacer(platform::Clock& clock, std::function<void()> handle_events, std::function<void()> show_screen)
    : clock_(clock), handle_events_(std::move(handle_events)), show_screen_(std::move(show_screen)) {}

void Pacer::tick() {
  handle_events_();
  if (!presented_ && clock_.monotonic_ms() - last_follow_ms_ >= follow_interval_ms) follow_now();
}

void Pacer::wait_until(double until_ms) {
  tick();
  for (double now = clock_.monotonic_ms(); now < until_ms; now = clock_.monotonic_ms()) {
    double wake = std::min(until_ms, now + wait_slice_ms);
    // Waking for the next follow keeps the window on its 32 ms rhythm.
    if (!presented_) wake = std::min(wake, last_follow_ms_ + follow_interval_ms);
    clock_.sleep_ms(wake - now);
    tick();
  }
}

void Pacer::frame_limit(double frames_per_second) {
  const double period = 1000 / frames_per_second;
  const double now = clock_.monotonic_ms();
  if (!frame_started_) {
    frame_started_ = true;
    frame_time_ms_ = now;
    tick();
    return;
  }
  const double slot = frame_time_ms_ + period;
  if (now < slot) {
    wait_until(slot);
    frame_time_ms_ = slot;
  } else if (now <= slot + frame_slack_ms) {
    frame_time_ms_ = slot;
    tick();
  } else {
    frame_time_ms_ = now;
    tick();
  }
}

void Pacer::follow_now() {
  if (presented_) return;
  show_screen_();
  last_follow_ms_ = clock_.monotonic_ms();
}

void Pacer::present(bool show) {
  presented_ = true;
  if (show) show_screen_();
  handle_events_();
}

}  // namespace display
