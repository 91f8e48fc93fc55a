/*
 * Scripted input waits in a multimap keyed by its due time, and each pump hands the InputQueues
 * whatever has come due: first what the on_pump hook adds, then the motion message owed by a
 * pending move_pointer, then the scripted events in time order. The clock moves only through
 * sleep_ms and advance_ms, so the number of pumps between two sleeps changes nothing in what is
 * delivered. Every other request is only appended to the public record vectors.
 */
#include "frontend/platform/headless_platform.h"

#include <cmath>
#include <stdexcept>

#include "frontend/platform/posix_services.h"

namespace platform {

namespace {

enum EventKind { mouse_event, wheel_event, press_event, release_event, close_event };

}  // namespace

// The value-initialised tm leaves the time of day at midnight, so the scripted clock starts at
// 00:00:00.
std::tm HeadlessPlatform::start_of_2026() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 1;
  t.tm_wday = 4;  // a Thursday
  return t;
}

void HeadlessPlatform::mouse_at(double at_ms, const MouseMessage& m) {
  // A multimap places a new entry after any already at the same key, which is what keeps equal
  // times in scripted order.
  script_.emplace(at_ms, Event{at_ms, mouse_event, m, 0, 0, ""});
}

void HeadlessPlatform::wheel_at(double at_ms, const MouseMessage& where, int direction) {
  script_.emplace(at_ms, Event{at_ms, wheel_event, where, direction, 0, ""});
}

void HeadlessPlatform::key_press_at(double at_ms, int32_t code, const std::string& typed) {
  script_.emplace(at_ms, Event{at_ms, press_event, {}, 0, code, typed});
}

void HeadlessPlatform::key_release_at(double at_ms, int32_t code) {
  script_.emplace(at_ms, Event{at_ms, release_event, {}, 0, code, ""});
}

void HeadlessPlatform::close_window_at(double at_ms) {
  script_.emplace(at_ms, Event{at_ms, close_event, {}, 0, 0, ""});
}

void HeadlessPlatform::set_title(const std::string& title) { titles.push_back(title); }

void HeadlessPlatform::move_window(int x, int y) { window_moves.push_back({x, y}); }

void HeadlessPlatform::show(const raster::Image& screen) {
  ++show_count;
  show_times.push_back(now_ms_);
  if (keep_show_copies) shows.push_back(screen);
}

bool HeadlessPlatform::pump_events(InputQueues& queues) {
  if (closed_) return false;
  if (on_pump) on_pump(now_ms_, queues);
  // The warp's motion message comes before any scripted event that is due at this pump.
  if (pointer_moved_) {
    pointer_moved_ = false;
    queues.push_mouse(pointer_);
  }
  // Equal times keep the order in which the test scripted them.
  while (!script_.empty() && script_.begin()->first <= now_ms_) {
    Event e = std::move(script_.begin()->second);
    script_.erase(script_.begin());
    switch (e.kind) {
      case mouse_event:
        queues.push_mouse(e.mouse);
        pointer_ = e.mouse;
        break;
      case wheel_event:
        queues.push_wheel_notch(e.mouse, e.wheel_direction);
        pointer_ = e.mouse;
        // The pointer keeps no wheel value, so a later warp's motion message does not repeat the
        // notch.
        pointer_.wheel = 0;
        break;
      case press_event: queues.key_pressed(e.code, e.typed); break;
      case release_event: queues.key_released(e.code); break;
      // Events still due stay in the script, and from now on every pump returns false without
      // delivering.
      case close_event: closed_ = true; return false;
    }
  }
  return true;
}

void HeadlessPlatform::set_pointer_shape(PointerShape shape) { pointer_shapes.push_back(shape); }

void HeadlessPlatform::move_pointer(int x, int y) {
  pointer_moves.push_back({x, y});
  // A move to where the pointer already is gets recorded, but it queues no motion message.
  if (x == pointer_.x && y == pointer_.y) return;
  pointer_.x = x;
  pointer_.y = y;
  pointer_.wheel = 0;
  pointer_moved_ = true;
}

std::tm HeadlessPlatform::local_time() {
  // The arithmetic is done as if in UTC so that no time zone or daylight
  // saving of the test machine leaks into the scripted clock.
  std::tm start = clock_start;
  // Whole seconds only: 2,500 ms after the start reads as 00:00:02.
  std::time_t t = timegm(&start) + static_cast<std::time_t>(std::floor(now_ms_ / 1000));
  std::tm out{};
  gmtime_r(&t, &out);
  return out;
}

void HeadlessPlatform::sleep_ms(double ms) {
  // A zero or negative sleep leaves the clock where it is.
  if (ms > 0) now_ms_ += ms;
}

void HeadlessPlatform::run_shell(const std::string& command_line) {
  shell_commands.push_back(command_line);
  if (on_shell) on_shell(command_line);
}

void HeadlessPlatform::report_failure(const std::string& message) {
  failures.push_back(message);
  print_failure(message);
}

// Throwing lets a test catch the status instead of the process exiting.
void HeadlessPlatform::end_program(int status) { throw ProgramEnded{status}; }

}  // namespace platform
