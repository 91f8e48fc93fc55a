#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frontend/platform/platform.h"

namespace platform {

// The platform of the real program: one freeglut window drawn with OpenGL,
// polled (never a blocking main loop), and shell commands run through sh. freeglut calls back into plain functions, so
// there is one instance per process.
class GlutPlatform : public Platform {
 public:
  explicit GlutPlatform(char* program);
  ~GlutPlatform() override;
  GlutPlatform(const GlutPlatform&) = delete;
  GlutPlatform& operator=(const GlutPlatform&) = delete;

  void set_title(const std::string& title) override;
  void move_window(int x, int y) override;
  int desktop_width() override;
  bool window_open() override { return exposed_ && !closed_; }
  void show(const raster::Image& screen) override;
  bool pump_events(InputQueues& queues) override;
  void set_pointer_shape(PointerShape shape) override;
  void move_pointer(int x, int y) override;
  std::string current_directory() override;
  std::tm local_time() override;
  std::optional<uint64_t> available_memory() override;
  double monotonic_ms() override;
  void sleep_ms(double ms) override;
  void run_shell(const std::string& command_line) override;
  void report_failure(const std::string& message) override;
  [[noreturn]] void end_program(int status) override;

 private:
  // A part of the screen image in a texture of its own: one tile unless the
  // image is larger than the driver's largest texture.
  struct Tile {
    unsigned texture;
    int x, y, w, h;
  };

  void make_tiles(int w, int h);
  void draw();

  static void on_display();
  static void on_reshape(int w, int h);
  static void on_close();
  static void on_mouse(int button, int state, int x, int y);
  static void on_motion(int x, int y);
  static void on_key(unsigned char key, int x, int y);
  static void on_key_up(unsigned char key, int x, int y);
  static void on_special(int key, int x, int y);
  static void on_special_up(int key, int x, int y);
  void push_pointer(int x, int y, int wheel);

  int window_ = 0;
  bool exposed_ = false;
  bool closed_ = false;  // after the close callback no GLUT call is made
  int window_w_ = 0, window_h_ = 0;
  int image_w_ = 0, image_h_ = 0;
  int max_texture_ = 0;
  std::vector<Tile> tiles_;
  bool left_ = false, right_ = false, middle_ = false;
  InputQueues* feeding_ = nullptr;  // the queues of the pump in progress
};

}  // namespace platform
