#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "frontend/platform/clock.h"
#include "frontend/raster/image.h"

namespace platform {

class InputQueues;

// The window's size until the program makes an image of its own the screen image.
constexpr int initial_screen_width = 640;
constexpr int initial_screen_height = 400;

enum class PointerShape { Default, Wait, Crosshair, Hidden };

// Thrown by the headless backend's end_program so that a test can watch the
// program end without losing its own process.
struct ProgramEnded {
  int status;
};

// The narrow seam between the front end and the machine it runs on. The real
// backend is freeglut/GLEW/OpenGL with sh for shell commands; the headless
// backend keeps everything in memory and is scripted by tests. Both feed the
// same input queues; everything above this interface (handles, drawing, frame
// limit, auto-follow) is shared by both. The clock (monotonic_ms, sleep_ms) is
// the platform's too.
class Platform : public Clock {
 public:
  virtual ~Platform() = default;

  // Window.
  virtual void set_title(const std::string& title) = 0;
  virtual void move_window(int x, int y) = 0;
  virtual int desktop_width() = 0;
  virtual bool window_open() = 0;
  // Shows the image in the window, which takes its size; alpha is ignored.
  virtual void show(const raster::Image& screen) = 0;
  // Handles pending window events, feeding mouse and keys into the queues.
  // Returns false once the user has closed the window.
  virtual bool pump_events(InputQueues& queues) = 0;

  // Pointer, in screen-image pixels.
  virtual void set_pointer_shape(PointerShape shape) = 0;
  virtual void move_pointer(int x, int y) = 0;

  // System.
  virtual std::string current_directory() = 0;            // no trailing "/" (except for "/")
  virtual std::tm local_time() = 0;
  // Bytes the system can give the program now without swapping; nothing when
  // it cannot tell. Images and pictures that need more are refused.
  virtual std::optional<uint64_t> available_memory() = 0;
  // Runs the text through sh -c with LC_ALL=C and waits for it; the status is ignored.
  virtual void run_shell(const std::string& command_line) = 0;
  // A one-line message about a failure the program goes on after.
  virtual void report_failure(const std::string& message) = 0;
  [[noreturn]] virtual void end_program(int status) = 0;
};

}  // namespace platform
