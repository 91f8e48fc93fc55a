// The system's services passed through: the current directory, clock texts,
// the shell, waits and the program's end.
#include <cstdio>
#include <cstdlib>

#include "frontend/display/display.h"

namespace display {

namespace {

std::string two_digits(int v) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d", v);
  return s;
}

}  // namespace

// --- system --------------------------------------------------------------

std::string Display::current_directory() { return platform_.current_directory(); }

std::string Display::time_of_day() {
  std::tm t = platform_.local_time();
  return two_digits(t.tm_hour) + ":" + two_digits(t.tm_min) + ":" + two_digits(t.tm_sec);
}

std::string Display::date() {
  std::tm t = platform_.local_time();
  char year[16];
  std::snprintf(year, sizeof year, "%04d", t.tm_year + 1900);
  return two_digits(t.tm_mon + 1) + "-" + two_digits(t.tm_mday) + "-" + year;
}

void Display::shell(const std::string& command_line) {
  if (command_line.empty()) {
    platform_.report_failure("Shell command: the command line is empty");
    return;
  }
  pump_window();
  // The one update before the command; the window then waits for its end.
  pacer_.follow_now();
  platform_.run_shell(command_line);
}

void Display::end_program(int status) {
  decoding_.reset();
  platform_.end_program(status);
  // Never reached: the compiler cannot see through the virtual call that it does not return.
  std::abort();
}

void Display::delay(double seconds) { pacer_.wait_until(platform_.monotonic_ms() + seconds * 1000); }

void Display::frame_limit(double frames_per_second) {
  if (!(frames_per_second > 0)) {
    platform_.report_failure("Frame limit: " + std::to_string(frames_per_second) + " frames per second is not positive");
    return;
  }
  pacer_.frame_limit(frames_per_second);
}

}  // namespace display
