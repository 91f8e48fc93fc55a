// The mouse and keyboard services: messages from the input queues, which the
// window's events fill whenever the pacer lets them in.
#include <algorithm>

#include "frontend/display/display.h"
#include "frontend/display/truth.h"

namespace display {

// --- mouse ---------------------------------------------------------------

int Display::next_mouse() {
  // Ticks first so that pending window events are in the queues before a message is taken. The
  // message taken stays in current_, and mouse_x, mouse_y, mouse_button and mouse_wheel all read
  // that one message.
  pacer_.tick();
  return truth(queues_.next_mouse(current_));
}

// Handle 0 resolves to whatever the screen image is now. On a 640 wide screen image, x = 700 gives
// 639 and x = -5 gives 0.
int Display::mouse_x() { return std::clamp(current_.x, 0, surfaces_.find(0)->image().w - 1); }

int Display::mouse_y() { return std::clamp(current_.y, 0, surfaces_.find(0)->image().h - 1); }

int Display::mouse_button(int n) {
  switch (n) {
    case 1: return truth(current_.left);
    case 2: return truth(current_.right);
    case 3: return truth(current_.middle);
  }
  // Any other n is reported and then reads as not held down.
  platform_.report_failure("Mouse button: " + std::to_string(n) + " is not 1, 2 or 3");
  return 0;
}

int Display::mouse_wheel() { return current_.wheel; }

void Display::move_pointer(int x, int y) {
  const raster::Image& screen = surfaces_.find(0)->image();
  // On a 640 x 480 screen image, (640, 10) is reported and the pointer stays where it is.
  if (x < 0 || y < 0 || x >= screen.w || y >= screen.h) {
    platform_.report_failure("Move pointer: (" + std::to_string(x) + ", " + std::to_string(y) +
                             ") lies outside the screen image");
    return;
  }
  platform_.move_pointer(x, y);
}

void Display::pointer_shape(platform::PointerShape shape) { platform_.set_pointer_shape(shape); }

// --- keyboard ------------------------------------------------------------

int32_t Display::key_hit() {
  // Ticks like next_mouse does, so key events that arrived since the last call are queued before
  // one is read.
  pacer_.tick();
  return queues_.next_key_event();
}

int Display::key_down(int32_t code) {
  pacer_.tick();
  return truth(queues_.is_down(code));
}

std::string Display::key_text() {
  pacer_.tick();
  return queues_.next_typed();
}

}  // namespace display
