/*
 * Turns a typed key or a wheel notch into changes of the shared viewer state: the scroll step, the
 * magnifier's factor and size, and scrolling. Both key commands first record activity with
 * activity_mark; only the arrows and a wheel change draw and present.
 */
#include "frontend/viewer/commands.h"

#include <cctype>
#include <cstdint>

#include "frontend/platform/input_queues.h"
#include "frontend/viewer/magnifier.h"
#include "frontend/viewer/view.h"

namespace viewer {

void one_byte_command(display::Display& d, state::State& s) {
  activity_mark(d, s);
  const char key = s.KK[0];
  // The digit is a shift count: '4' gives 1 << 4 = 16 and '9' gives 512.
  if (key >= '0' && key <= '9') s.SCRLSTP = float(1 << (key - '0'));

  static const char magnifier_keys[] = "ZXCVBNM";
  const char upper = char(std::toupper(static_cast<unsigned char>(key)));
  // A key's index in the table sets the factor, so Z at index 0 gives 2 and M at index 6 gives 8;
  // the return skips the switch-off below.
  for (int i = 0; i < 7; ++i) {
    if (upper == magnifier_keys[i]) {
      d.pointer_shape(platform::PointerShape::Hidden);
      s.MAGFACTOR = int16_t(i + 2);
      return;
    }
  }
  s.MAGFACTOR = 1;
  // The space bar is how a drag starts: its pointer stays the drag's crosshair.
  if (key != ' ') d.pointer_shape(platform::PointerShape::Default);
}

void two_byte_command(display::Display& d, state::State& s) {
  activity_mark(d, s);
  // The key text carries the scan code after its zero byte; the key's code
  // is 256 times that.
  switch (int32_t(static_cast<unsigned char>(s.KK[1])) * 256) {
    case platform::keycode::down: scroll_down(s); break;
    case platform::keycode::up: scroll_up(s); break;
    case platform::keycode::right: scroll_right(s); break;
    case platform::keycode::left: scroll_left(s); break;
    default: break;
  }
  redraw(d, s);
  d.present();
}

void wheel_rule(display::Display& d, state::State& s, float w) {
  // The size stays inside 200..1300: at 1300 a further -1 matches neither branch, so nothing is
  // drawn.
  if (w == -1 && s.MAGSIZ < 1300) {
    s.MAGSIZ = int16_t(s.MAGSIZ + 100);
  } else if (w == 1 && s.MAGSIZ > 200) {
    s.MAGSIZ = int16_t(s.MAGSIZ - 100);
  } else {
    return;
  }
  MAGNIFY(d, s, s.MAGFACTOR, s.SOURCE_HANDLE, s.MAGSIZ, s.RATIO, s.MSK);
  d.present();
}

bool is_quit(const std::string& KK) {
  return KK.size() == 1 && std::toupper(static_cast<unsigned char>(KK[0])) == 'Q';
}

}  // namespace viewer
