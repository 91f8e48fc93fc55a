#include "viewer/loop.h"

#include "viewer/commands.h"
#include "viewer/epoch_time.h"
#include "viewer/magnifier.h"
#include "viewer/overlay.h"
#include "viewer/view.h"

namespace {

constexpr int32_t space_bar = 32;
constexpr uint64_t idle_after_seconds = 120;

void read_mouse_message(display::Display& d, State& s) {
  s.BUTTONDOWN1 = float(d.mouse_button(1));
  s.BUTTONDOWN2 = float(d.mouse_button(2));
  s.BUTTONDOWN3 = float(d.mouse_button(3));
  s.MWHEEL = float(d.mouse_wheel());
}

bool dragging(display::Display& d, const State& s) {
  return d.key_down(space_bar) != 0 || s.BUTTONDOWN1 != 0;
}

void hover_redraw(display::Display& d, State& s) {
  d.pointer_shape(s.MAGFACTOR != 1 ? display::PointerShape::Hidden : display::PointerShape::Default);
  redraw(d, s);
  if (d.next_mouse()) activity_mark(d, s);
  s.MOUSE_STARTX = float(d.mouse_x());
  s.MOUSE_STARTY = float(d.mouse_y());
  if (s.MAGFACTOR > 1) {
    MAGNIFY(d, s, s.MAGFACTOR, s.SOURCE_HANDLE, s.MAGSIZ, s.RATIO, s.MSK);
    while (d.next_mouse()) {
      s.MWHEEL = float(d.mouse_wheel());
      wheel_rule(d, s, s.MWHEEL);
    }
  }
  d.present();
}

void drag_pass(display::Display& d, State& s) {
  s.ASIFITISINKEY = int16_t(d.next_mouse());
  if (s.ASIFITISINKEY) read_mouse_message(d, s);
  d.pointer_shape(display::PointerShape::Crosshair);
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

void wait_pass(display::Display& d, State& s) {
  s.ASIFITISINKEY = int16_t(d.next_mouse());
  if (s.ASIFITISINKEY) read_mouse_message(d, s);
  wheel_rule(d, s, s.MWHEEL);
  s.WAITINGFORAKEY = d.key_text();
  // Unsigned on purpose: a clock set back gives a huge difference and counts as idle.
  if (EPOCHTIME(d) - s.LASTHIT > idle_after_seconds) s.STEPPING = 0;
  d.frame_limit(frame_rate(s));

  if (d.key_down(space_bar) == 0 && s.BUTTONDOWN1 == 0) hover_redraw(d, s);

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
bool still_waiting(display::Display& d, const State& s) {
  const bool no_key_text = s.WAITINGFORAKEY.empty();
  const bool no_mouse = s.BUTTONDOWN1 == 0 && s.BUTTONDOWN2 == 0 && s.BUTTONDOWN3 == 0 && s.MWHEEL == 0;
  const bool no_key_event = d.key_hit() == 0;
  return no_key_text && no_mouse && no_key_event;
}

}  // namespace

void viewer_loop(display::Display& d, State& s) {
  for (;;) {
    s.BUTTONDOWN1 = s.BUTTONDOWN2 = s.BUTTONDOWN3 = 0;
    s.MWHEEL = 0;
    s.WAITINGFORAKEY = "";

    while (still_waiting(d, s)) wait_pass(d, s);

    s.KK = s.WAITINGFORAKEY;
    if (s.KK.size() == 1) one_byte_command(d, s);
    if (s.KK.size() == 2) two_byte_command(d, s);

    if (is_quit(s.KK)) {
      d.free_image(s.SOURCE_HANDLE);
      d.end_program(0);
    }
  }
}
