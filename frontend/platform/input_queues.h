#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>

namespace platform {

// One mouse message: the pointer position in screen-image pixels (not yet
// clamped), the three buttons (left, right, middle) as they stand, and the wheel:
// -1 turned away from the user, +1 towards, 0 otherwise.
struct MouseMessage {
  int x = 0, y = 0;
  bool left = false, right = false, middle = false;
  int wheel = 0;
};

// Key codes of Key hit and Key down. Ordinary keys use their byte (32 is the
// space bar); extended keys use 256 times their scan code, as the two-byte key
// texts carry the scan code after a zero byte. The scan codes are those of the
// PC keyboard's extended keys (F11 and F12 as 133 and 134); keys that type
// nothing (modifiers, Num Lock) have a code but no key text, and a modifier's
// left and right keys share one code.
namespace keycode {
constexpr int32_t space = ' ';
constexpr int32_t up = 72 * 256;
constexpr int32_t down = 80 * 256;
constexpr int32_t left = 75 * 256;
constexpr int32_t right = 77 * 256;
constexpr int32_t home = 71 * 256;
constexpr int32_t end = 79 * 256;
constexpr int32_t page_up = 73 * 256;
constexpr int32_t page_down = 81 * 256;
constexpr int32_t insert = 82 * 256;
constexpr int32_t keypad_delete = 83 * 256;  // the main Delete key types byte 127
constexpr int32_t keypad_centre = 76 * 256;
constexpr int32_t f1 = 59 * 256;             // F1 to F10 are 59 to 68
constexpr int32_t f11 = 133 * 256;
constexpr int32_t f12 = 134 * 256;
constexpr int32_t shift_left = 42 * 256;
constexpr int32_t shift_right = 54 * 256;
constexpr int32_t ctrl = 29 * 256;
constexpr int32_t alt = 56 * 256;
constexpr int32_t super_left = 91 * 256;
constexpr int32_t super_right = 92 * 256;
constexpr int32_t num_lock = 69 * 256;
}  // namespace keycode

// The stores that the platform fills between the program's polls: the mouse
// ring (65,536 messages), the key-event ring of Key hit (8,192 events, code on
// press, negated code on release), the typed keys of Key text and the set of
// keys held. Full rings drop their oldest entry.
class InputQueues {
 public:
  static constexpr size_t mouse_capacity = 65536;
  static constexpr size_t key_capacity = 8192;

  // Fed by a backend.
  void push_mouse(const MouseMessage& m);
  // A wheel notch: a message with the wheel set, then one with it clear.
  void push_wheel_notch(const MouseMessage& at, int direction);
  // typed: the Key text of the press ("" for keys that type nothing).
  void key_pressed(int32_t code, const std::string& typed);
  void key_released(int32_t code);

  // Taken by the services.
  bool next_mouse(MouseMessage& out);
  int32_t next_key_event();  // 0 when none
  std::string next_typed();  // "" when none
  bool is_down(int32_t code) const { return held_.count(code) != 0; }

 private:
  std::deque<MouseMessage> mouse_;
  std::deque<int32_t> keys_;
  std::deque<std::string> typed_;
  std::unordered_set<int32_t> held_;
};

}  // namespace platform
