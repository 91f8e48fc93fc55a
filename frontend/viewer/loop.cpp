#include "frontend/viewer/loop.h"

#include <optional>
#include <tuple>

#include "frontend/platform/input_queues.h"
#include "frontend/viewer/commands.h"
#include "frontend/viewer/epoch_time.h"
#include "frontend/viewer/magnifier.h"
#include "frontend/viewer/overlay.h"
#include "frontend/viewer/view.h"

namespace viewer {
namespace {

constexpr uint64_t idle_after_seconds = 120;

void read_mouse_message(display::Display& d, state::State& s) {
  s.BUTTONDOWN1 = float(d.mouse_button(1));
  s.BUTTONDOWN2 = float(d.mouse_button(2));
  s.BUTTONDOWN3 = float(d.mouse_button(3));
  s.MWHEEL = float(d.mouse_wheel());
}

bool dragging(display::Display& d, const state::State& s) {
  return d.key_down(platform::keycode::space) != 0 || s.BUTTONDOWN1 != 0;
}

// Everything the hover redraw's pixels depend on: the picture, the canvas and
// the mask as they are (by handle and change count), the screen's background
// colour, the view's rectangles and, while the magnifier is on, the pointer
// and the lens's settings. When none of it has changed since the last hover
// redraw drew, the screen image still holds what drawing again would make.
struct HoverInputs {
  int32_t picture, canvas, mask;
  uint64_t picture_changes, canvas_changes, mask_changes;
  uint32_t background;
  float SX1, SY1, DX1, DY1, TRG_HORIZONTALENDPOS, TRG_VERTICALENDPOS;
  int16_t MAGFACTOR;
  int mouse_x, mouse_y;
  int16_t MAGSIZ;
  float RATIO;

  static HoverInputs now(display::Display& d, const state::State& s) {
    const bool lens = s.MAGFACTOR > 1;
    return {s.SOURCE_HANDLE,
            d.screen(),
            lens ? s.MSK : 0,
            d.change_count(s.SOURCE_HANDLE),
            d.change_count(0),
            lens ? d.change_count(s.MSK) : 0,
            d.drawing_state(0)->bg,
            s.SX1,
            s.SY1,
            s.DX1,
            s.DY1,
            s.TRG_HORIZONTALENDPOS,
            s.TRG_VERTICALENDPOS,
            s.MAGFACTOR,
            lens ? d.mouse_x() : 0,
            lens ? d.mouse_y() : 0,
            lens ? s.MAGSIZ : int16_t(0),
            lens ? s.RATIO : 0.0f};
  }

  bool operator==(const HoverInputs& o) const {
    return std::tie(picture, canvas, mask, picture_changes, canvas_changes, mask_changes, background, SX1, SY1, DX1,
                    DY1, TRG_HORIZONTALENDPOS, TRG_VERTICALENDPOS, MAGFACTOR, mouse_x, mouse_y, MAGSIZ, RATIO) ==
           std::tie(o.picture, o.canvas, o.mask, o.picture_changes, o.canvas_changes, o.mask_changes, o.background,
                    o.SX1, o.SY1, o.DX1, o.DY1, o.TRG_HORIZONTALENDPOS, o.TRG_VERTICALENDPOS, o.MAGFACTOR, o.mouse_x,
                    o.mouse_y, o.MAGSIZ, o.RATIO);
  }
};

// While the pointer rests, every wait pass would clear, copy and magnify the
// same frame again: a whole core with a large lens. The redraw is left out
// when its inputs are those of the last one that drew; the pointer shape, the
// mouse messages and the present stay as they are.
void hover_redraw(display::Display& d, state::State& s, std::optional<HoverInputs>& drawn_with) {
  d.pointer_shape(s.MAGFACTOR != 1 ? platform::PointerShape::Hidden : platform::PointerShape::Default);
  bool drawn = false;
  auto redraw_unless_current = [&] {
    if (drawn || drawn_with == HoverInputs::now(d, s)) return;
    redraw(d, s);
    drawn = true;
  };
  redraw_unless_current();
  if (d.next_mouse()) activity_mark(d, s);
  s.MOUSE_STARTX = float(d.mouse_x());
  s.MOUSE_STARTY = float(d.mouse_y());
  // The message just taken may have moved the pointer, and with it the lens.
  redraw_unless_current();
  if (drawn && s.MAGFACTOR > 1) MAGNIFY(d, s, s.MAGFACTOR, s.SOURCE_HANDLE, s.MAGSIZ, s.RATIO, s.MSK);
  if (drawn) drawn_with = HoverInputs::now(d, s);
  if (s.MAGFACTOR > 1) {
    while (d.next_mouse()) {
      s.MWHEEL = float(d.mouse_wheel());
      wheel_rule(d, s, s.MWHEEL);
    }
  }
  d.present();
}

void drag_pass(display::Display& d, state::State& s) {
  s.ASIFITISINKEY = int16_t(d.next_mouse());
  if (s.ASIFITISINKEY) read_mouse_message(d, s);
  d.pointer_shape(platform::PointerShape::Crosshair);
  activity_mark(d, s);

  const float x = float(d.mouse_x());
  const float y = float(d.mouse_y());
  // One step per axis and pass however far the pointer went.
  if (y > s.LASTY) scroll_down(s);
  if (y < s.LASTY) scroll_up(s);
  if (x > s.LASTX) scroll_right(s);
  if (x < s.LASTX) scroll_left(s);

  redraw(d, s);
  draw_help_overlay(d, s);
  d.present();
  s.LASTX = x;
  s.LASTY = y;
}

void wait_pass(display::Display& d, state::State& s, std::optional<HoverInputs>& hover_drawn_with) {
  s.ASIFITISINKEY = int16_t(d.next_mouse());
  if (s.ASIFITISINKEY) read_mouse_message(d, s);
  wheel_rule(d, s, s.MWHEEL);
  s.WAITINGFORAKEY = d.key_text();
  // Unsigned on purpose: a clock set back gives a huge difference and counts as idle.
  if (EPOCHTIME(d) - s.LASTHIT > idle_after_seconds) s.STEPPING = 0;
  d.frame_limit(frame_rate(s));

  if (d.key_down(platform::keycode::space) == 0 && s.BUTTONDOWN1 == 0) hover_redraw(d, s, hover_drawn_with);

  if (dragging(d, s)) {
    // The drag is measured from where it begins, so the view never jumps
    // before the pointer moves.
    s.LASTX = float(d.mouse_x());
    s.LASTY = float(d.mouse_y());
    do drag_pass(d, s);
    while (dragging(d, s));
  }
  d.frame_limit(frame_rate(s));
}

// Every evaluation takes one key event, even when the other conditions decide.
bool still_waiting(display::Display& d, const state::State& s) {
  const bool no_key_text = s.WAITINGFORAKEY.empty();
  const bool no_mouse = s.BUTTONDOWN1 == 0 && s.BUTTONDOWN2 == 0 && s.BUTTONDOWN3 == 0 && s.MWHEEL == 0;
  const bool no_key_event = d.key_hit() == 0;
  return no_key_text && no_mouse && no_key_event;
}

}  // namespace

void viewer_loop(display::Display& d, state::State& s) {
  std::optional<HoverInputs> hover_drawn_with;
  for (;;) {
    s.BUTTONDOWN1 = s.BUTTONDOWN2 = s.BUTTONDOWN3 = 0;
    s.MWHEEL = 0;
    s.WAITINGFORAKEY = "";

    while (still_waiting(d, s)) wait_pass(d, s, hover_drawn_with);

    s.KK = s.WAITINGFORAKEY;
    if (s.KK.size() == 1) one_byte_command(d, s);
    if (s.KK.size() == 2) two_byte_command(d, s);

    if (is_quit(s.KK)) {
      d.free_image(s.SOURCE_HANDLE);
      d.end_program(0);
    }
  }
}

}  // namespace viewer
