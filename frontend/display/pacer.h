#pragma once
#include <functional>

#include "frontend/platform/clock.h"

namespace display {

// When the program waits and when the window shows the screen image: the frame
// limit's schedule, waits that keep handling window events, and, until the
// first Present, the window following the screen image by itself every 32 ms.
// The window's own work comes in as two calls, handle_events (pending events
// into the queues) and show_screen (the screen image into the window); the
// pacer decides when they run.
class Pacer {
 public:
  Pacer(platform::Clock& clock, std::function<void()> handle_events, std::function<void()> show_screen);

  // Window events, then the follow if one is due.
  void tick();
  // Ticks, then sleeps and ticks until the clock reaches until_ms, sleeping
  // at most 10 ms at a time and never past a due follow.
  void wait_until(double until_ms);
  // Frame limit at a positive rate f: period p = 1000 / f with a schedule
  // time T. The first call sets T to now; a call before T + p waits until
  // then and adds p to T; one no more than 32 ms after T + p adds p to T at
  // once; a later one sets T to now. Every call ticks at least once.
  void frame_limit(double frames_per_second);
  // Until the first Present the window shows the screen image now, and
  // follows it on from here: the screen image has changed, or a command is
  // about to keep the window waiting. Afterwards nothing.
  void follow_now();
  // Present: the window shows the screen image now, unless the caller knows
  // it already shows it as it is (show false), and follows it no more.
  void present(bool show);

 private:
  platform::Clock& clock_;
  std::function<void()> handle_events_;
  std::function<void()> show_screen_;
  bool presented_ = false;
  double last_follow_ms_ = -1e300;
  bool frame_started_ = false;
  double frame_time_ms_ = 0;
};

}  // namespace display
