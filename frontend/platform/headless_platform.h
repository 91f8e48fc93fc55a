#pragma once
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frontend/platform/input_queues.h"
#include "frontend/platform/platform.h"

namespace platform {

// The platform of the tests: an in-memory window, a scripted clock, scripted
// mouse and keys, and a record of everything the program asked of
// the window, the pointer and the shell. Time passes only when the program
// sleeps (or a test advances it), so sessions are exactly repeatable.
class HeadlessPlatform : public Platform {
 public:
  // What a test sets up before the program runs.
  std::string directory = "/";    // the current directory (no trailing "/")
  int desktop = 1600;
  // Memory available to images: enough for the tests' pictures, and never
  // more than a test machine is sure to have.
  std::optional<uint64_t> memory_available = uint64_t(1) << 30;
  std::tm clock_start = start_of_2026();  // local time at monotonic 0
  // Called for every shell command after it is recorded (to write a log, say).
  std::function<void(const std::string&)> on_shell;
  // Called at every pump, with the current monotonic time; may queue input.
  std::function<void(double now_ms, InputQueues& queues)> on_pump;

  // Input that arrives once the clock has reached `at_ms`.
  void mouse_at(double at_ms, const MouseMessage& m);
  void wheel_at(double at_ms, const MouseMessage& where, int direction);
  void key_press_at(double at_ms, int32_t code, const std::string& typed);
  void key_release_at(double at_ms, int32_t code);
  void close_window_at(double at_ms);
  void advance_ms(double ms) { now_ms_ += ms; }

  static std::tm start_of_2026();

  // What the program did.
  struct Move { int x, y; };
  std::vector<std::string> titles;
  std::vector<Move> window_moves;
  std::vector<Move> pointer_moves;
  std::vector<PointerShape> pointer_shapes;
  std::vector<std::string> shell_commands;
  std::vector<std::string> failures;  // also printed on standard error, as the window backend does
  std::vector<raster::Image> shows;        // a copy of every image shown (present or follow)
  std::vector<double> show_times;  // monotonic time of each show
  bool keep_show_copies = true;    // soak tests turn this off
  size_t show_count = 0;

  // Platform.
  void set_title(const std::string& title) override;
  void move_window(int x, int y) override;
  int desktop_width() override { return desktop; }
  bool window_open() override { return true; }
  void show(const raster::Image& screen) override;
  bool pump_events(InputQueues& queues) override;
  void set_pointer_shape(PointerShape shape) override;
  // Like a real pointer warp, a move to a new position is followed by a
  // motion message there (buttons as in the last message delivered).
  void move_pointer(int x, int y) override;
  std::string current_directory() override { return directory; }
  std::tm local_time() override;
  std::optional<uint64_t> available_memory() override { return memory_available; }
  double monotonic_ms() override { return now_ms_; }
  void sleep_ms(double ms) override;
  void run_shell(const std::string& command_line) override;
  void report_failure(const std::string& message) override;
  [[noreturn]] void end_program(int status) override;  // throws ProgramEnded

 private:
  struct Event {
    double at_ms;
    int kind;
    MouseMessage mouse;   // mouse and wheel events
    int wheel_direction;  // wheel events
    int32_t code;         // key events
    std::string typed;    // key presses
  };
  std::multimap<double, Event> script_;
  MouseMessage pointer_;              // where the last delivered message left the pointer
  bool pointer_moved_ = false;        // a move_pointer awaits its motion message
  bool closed_ = false;
  double now_ms_ = 0;
};

}  // namespace platform
