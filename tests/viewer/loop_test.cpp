#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/display/display.h"
#include "frontend/display/font_file.h"
#include "frontend/platform/headless_platform.h"
#include "frontend/raster/text.h"
#include "tests/viewer/test_pictures.h"
#include "frontend/viewer/commands.h"
#include "frontend/viewer/epoch_time.h"
#include "frontend/viewer/loop.h"
#include "frontend/viewer/magnifier.h"
#include "frontend/viewer/overlay.h"
#include "frontend/viewer/startup.h"
#include "frontend/state/view_rects.h"

namespace viewer {
namespace {

using platform::PointerShape;

struct Runaway {};

// The state start-up hands to the loop in picture-viewer mode, on a small
// canvas and picture so that minutes of scripted time run in moments, with a
// magnifier to suit that canvas. Every platform call takes a little scripted
// time, as on a real machine, so input scripted for later also arrives during
// a drag, which has no frame limit.
class Session {
 public:
  explicit Session(int picture_w = 200, int picture_h = 150, int canvas_w = 64, int canvas_h = 48,
                   float benchmark_mode = 0) {
    p.keep_show_copies = false;
    p.on_pump = [this](double now, platform::InputQueues&) {
      p.advance_ms(0.01);
      if (now > time_limit_ms) throw Runaway{};
      if (on_pump) on_pump(now);
    };
    const int32_t canvas = d.create_image(canvas_w, canvas_h);
    d.make_screen(canvas);
    const int32_t shown = d.create_image(picture_w, picture_h);
    picture = coordinate_picture(picture_w, picture_h);
    *d.edit_image(shown) = picture;
    s = loop_start_state(d, shown, canvas, benchmark_mode, 0);
    s.MAGSIZ = 40;
    build_mask(d, s);
  }

  // Runs the loop until it ends; the exit status.
  int run() {
    try {
      viewer_loop(d, s);
    } catch (const platform::ProgramEnded& e) {
      return e.status;
    } catch (const Runaway&) {
      ADD_FAILURE() << "the session did not end";
    }
    return -1;
  }

  void type(double at, char c) {
    p.key_press_at(at, c, std::string(1, c));
    p.key_release_at(at + 5, c);
  }
  void extended(double at, int32_t code) {
    p.key_press_at(at, code, std::string(1, '\0') + char(code / 256));
    p.key_release_at(at + 5, code);
  }
  void mouse(double at, int x, int y, bool left = false, bool right = false, bool middle = false) {
    platform::MouseMessage m;
    m.x = x;
    m.y = y;
    m.left = left;
    m.right = right;
    m.middle = middle;
    p.mouse_at(at, m);
  }

  // Whether the screen shows the picture from (SX1, SY1), pixel for pixel.
  bool screen_shows_view() {
    const raster::Image& screen = *d.image(0);
    for (int y = 0; y < screen.h; ++y)
      for (int x = 0; x < screen.w; ++x) {
        const int px = x + int(s.SX1), py = y + int(s.SY1);
        const uint32_t want = px < picture.w && py < picture.h ? picture.at(px, py) : 0xFF000000u;
        if (screen.at(x, y) != want) return false;
      }
    return true;
  }

  // Counts moments at which the scroll position left its range.
  void watch_scroll_range() {
    on_pump = [this](double) {
      const float max_x = std::max(0.0f, s.SRC_HORIZONTALENDPOS - s.TRG_HORIZONTALENDPOS);
      const float max_y = std::max(0.0f, s.SRC_VERTICALENDPOS - s.TRG_VERTICALENDPOS);
      if (s.SX1 < 0 || s.SX1 > max_x || s.SY1 < 0 || s.SY1 > max_y) ++out_of_range;
    };
  }

  platform::HeadlessPlatform p;
  display::Display d{p};
  state::State s;
  raster::Image picture;
  std::function<void(double now)> on_pump;
  double time_limit_ms = 600000;
  int out_of_range = 0;
};

TEST(ViewerLoop, ArrowScrollingKeepsTheViewInsideThePicture) {
  struct Case {
    const char* keys;  // R D L U arrows, other characters typed
    int picture_w, picture_h;
    float sx1, sy1;
  };
  const Case cases[] = {
      {"RRRRRRRRRR", 200, 150, 128, 0},  // 144 would pass the last start column, 136
      {"DDDDDDDDDD", 200, 150, 0, 96},   // 112 would pass 102
      {"RRLU", 200, 150, 16, 0},
      {"LLUU", 200, 150, 0, 0},
      {"0RRR", 200, 150, 3, 0},
      {"5RRRRRR", 200, 150, 128, 0},
      {"9D", 200, 400, 0, 0},            // 512 does not fit into the 352 rows left
      {"RDRD", 64, 48, 0, 0},            // as large as the canvas: never moves
      {"RDRD", 40, 30, 0, 0},            // smaller than the canvas
      {"RD", 65, 49, 0, 0},              // one pixel more than the canvas, less than a step
      {"0RDRD", 65, 49, 1, 1},
  };
  for (const auto& c : cases) {
    Session t(c.picture_w, c.picture_h);
    t.watch_scroll_range();
    double at = 50;
    for (const char* k = c.keys; *k; ++k, at += 50) {
      switch (*k) {
        case 'R': t.extended(at, platform::keycode::right); break;
        case 'D': t.extended(at, platform::keycode::down); break;
        case 'L': t.extended(at, platform::keycode::left); break;
        case 'U': t.extended(at, platform::keycode::up); break;
        default: t.type(at, *k);
      }
    }
    t.type(at, 'q');
    ASSERT_EQ(t.run(), 0) << c.keys;
    EXPECT_EQ(t.s.SX1, c.sx1) << c.keys;
    EXPECT_EQ(t.s.SY1, c.sy1) << c.keys;
    EXPECT_EQ(t.out_of_range, 0) << c.keys;
    EXPECT_TRUE(t.screen_shows_view()) << c.keys;
  }
}

TEST(ViewerLoop, DraggingMovesOneStepPerAxisAndPass) {
  // Left button: the press comes twice, as a real pointer repeats its state,
  // so that one copy reaches the wait whichever message the hover takes.
  Session left;
  left.watch_scroll_range();
  left.mouse(100, 30, 20);
  left.mouse(101, 30, 20, true);
  left.mouse(102, 30, 20, true);
  left.mouse(110, 35, 20, true);   // right
  left.mouse(120, 36, 28, true);   // right and down
  left.mouse(130, 90, 30, true);   // right and down, however far
  left.mouse(140, 90, 30, true);   // no motion, no step
  left.mouse(150, 20, 10, true);   // left and up
  left.mouse(160, 20, 10);         // released
  left.type(300, 'q');
  ASSERT_EQ(left.run(), 0);
  EXPECT_EQ(left.s.SX1, 32);
  EXPECT_EQ(left.s.SY1, 16);
  EXPECT_EQ(left.out_of_range, 0);

  // A drag begun far from where the last one ended does not jump the view.
  Session jump;
  jump.mouse(100, 60, 40);
  jump.mouse(101, 60, 40, true);
  jump.mouse(102, 60, 40, true);
  jump.mouse(110, 60, 40);
  jump.type(200, 'q');
  ASSERT_EQ(jump.run(), 0);
  EXPECT_EQ(jump.s.SX1, 0);
  EXPECT_EQ(jump.s.SY1, 0);

  // Space bar: its key text " " then switches the magnifier off.
  Session space;
  space.type(20, 'c');
  space.mouse(50, 30, 20);
  space.p.key_press_at(100, 32, " ");
  space.mouse(110, 40, 20);
  space.mouse(120, 40, 30);
  space.p.key_release_at(150, 32);
  int factor_while_dragging = 0;
  bool overlay_while_dragging = false;
  space.on_pump = [&](double now) {
    if (now > 130 && now < 140) {
      factor_while_dragging = space.s.MAGFACTOR;
      overlay_while_dragging = !space.screen_shows_view();
    }
  };
  space.type(300, 'q');
  ASSERT_EQ(space.run(), 0);
  EXPECT_EQ(space.s.SX1, 16);
  EXPECT_EQ(space.s.SY1, 16);
  EXPECT_EQ(factor_while_dragging, 4);
  EXPECT_TRUE(overlay_while_dragging);
  EXPECT_TRUE(space.screen_shows_view()) << "the next hover clears the overlay";
  EXPECT_NE(std::find(space.p.pointer_shapes.begin(), space.p.pointer_shapes.end(), PointerShape::Crosshair),
            space.p.pointer_shapes.end());
}

TEST(ViewerLoop, LeftButtonDragKeepsTheMagnifier) {
  Session t;
  t.type(20, 'b');
  // The hover with the magnifier on drains the queue; a steady stream of
  // messages with the button held still starts the drag.
  for (int i = 0; i < 20; ++i) t.mouse(100 + i, 30 + i, 20, true);
  t.mouse(130, 50, 20);
  int factor = 0;
  t.on_pump = [&](double now) {
    if (now > 200 && now < 210) factor = t.s.MAGFACTOR;
  };
  t.type(250, 'q');
  ASSERT_EQ(t.run(), 0);
  EXPECT_EQ(factor, 6);
  EXPECT_GT(t.s.SX1, 0) << "the drag happened";
}

TEST(ViewerLoop, OneByteCommands) {
  struct Case {
    const char* kk;
    int16_t factor;
    float step;
    std::vector<PointerShape> shapes;
  };
  const Case cases[] = {
      {"z", 2, 16, {PointerShape::Hidden}},  {"Z", 2, 16, {PointerShape::Hidden}},
      {"x", 3, 16, {PointerShape::Hidden}},  {"C", 4, 16, {PointerShape::Hidden}},
      {"v", 5, 16, {PointerShape::Hidden}},  {"B", 6, 16, {PointerShape::Hidden}},
      {"n", 7, 16, {PointerShape::Hidden}},  {"m", 8, 16, {PointerShape::Hidden}},
      {"0", 1, 1, {PointerShape::Default}},  {"4", 1, 16, {PointerShape::Default}},
      {"7", 1, 128, {PointerShape::Default}}, {"9", 1, 512, {PointerShape::Default}},
      {" ", 1, 16, {}},                       {"q", 1, 16, {PointerShape::Default}},
      {"a", 1, 16, {PointerShape::Default}},  {"\x1b", 1, 16, {PointerShape::Default}},
  };
  for (const auto& c : cases) {
    Session t;
    t.s.MAGFACTOR = 5;
    t.s.STEPPING = 0;
    t.s.LASTHIT = 0;
    t.s.KK = c.kk;
    const size_t shows = t.p.show_count;
    one_byte_command(t.d, t.s);
    EXPECT_EQ(t.s.MAGFACTOR, c.factor) << c.kk;
    EXPECT_EQ(t.s.SCRLSTP, c.step) << c.kk;
    EXPECT_EQ(t.p.pointer_shapes, c.shapes) << c.kk;
    EXPECT_EQ(t.s.STEPPING, 10) << c.kk;
    EXPECT_EQ(t.s.LASTHIT, EPOCHTIME(t.d)) << c.kk;
    EXPECT_EQ(t.p.show_count, shows) << "nothing is drawn: " << c.kk;
  }
}

TEST(ViewerLoop, TwoByteCommandsRedrawWithoutTheMagnifier) {
  struct Case {
    int code;
    float sx1, sy1;
  };
  const Case cases[] = {{80, 32, 48}, {72, 32, 16}, {77, 48, 32}, {75, 16, 32}, {59, 32, 32}, {83, 32, 32}};
  for (const auto& c : cases) {
    Session t;
    t.s.SX1 = t.s.SY1 = 32;
    t.s.MAGFACTOR = 4;
    t.s.STEPPING = 0;
    t.s.KK = std::string(1, '\0') + char(c.code);
    const size_t shows = t.p.show_count;
    two_byte_command(t.d, t.s);
    EXPECT_EQ(t.s.SX1, c.sx1) << c.code;
    EXPECT_EQ(t.s.SY1, c.sy1) << c.code;
    EXPECT_EQ(t.s.STEPPING, 10) << c.code;
    EXPECT_EQ(t.p.show_count, shows + 1) << c.code;
    EXPECT_TRUE(t.screen_shows_view()) << c.code;
  }
}

TEST(ViewerLoop, WheelRuleKeepsTheMagnifierSizeWithinBounds) {
  struct Case {
    int16_t size;
    float wheel;
    int16_t after;
  };
  const Case cases[] = {{1200, -1, 1300}, {1300, -1, 1300}, {700, -1, 800}, {300, 1, 200},
                        {200, 1, 200},    {700, 1, 600},    {700, 0, 700}};
  for (const auto& c : cases) {
    Session t;
    t.s.MAGSIZ = c.size;
    t.mouse(0, 30, 20);
    t.d.next_mouse();
    const raster::Image before = *t.d.image(0);
    const size_t shows = t.p.show_count;
    wheel_rule(t.d, t.s, c.wheel);
    EXPECT_EQ(t.s.MAGSIZ, c.after) << c.size << " " << c.wheel;
    const bool changed = c.after != c.size;
    EXPECT_EQ(t.p.show_count, shows + (changed ? 1 : 0)) << "a change is drawn and presented";
    EXPECT_EQ(t.d.image(0)->px != before.px, changed) << "the lens is drawn";
  }

  // Many notches in a session: some are taken by the hover and change
  // nothing, the rest stop at the bounds.
  Session t;
  t.s.MAGSIZ = 700;
  std::vector<int16_t> sizes;
  t.on_pump = [&](double) {
    if (sizes.empty() || sizes.back() != t.s.MAGSIZ) sizes.push_back(t.s.MAGSIZ);
  };
  for (int i = 0; i < 40; ++i) t.p.wheel_at(100 + 10 * i, {30, 20}, -1);
  for (int i = 0; i < 60; ++i) t.p.wheel_at(600 + 10 * i, {30, 20}, +1);
  t.type(1300, 'q');
  ASSERT_EQ(t.run(), 0);
  EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), 1300);
  EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()), 200);
  EXPECT_EQ(t.s.MAGSIZ, 200);
}

TEST(ViewerLoop, IdleAfterTwoMinutesAndWhenTheClockGoesBack) {
  Session t;
  std::vector<std::pair<double, float>> stepping;
  // A hover pass sets the pointer shape; the pump after it tells when.
  std::vector<double> hovers;
  size_t shapes = 0;
  t.on_pump = [&](double now) {
    if (stepping.empty() || stepping.back().second != t.s.STEPPING) stepping.push_back({now, t.s.STEPPING});
    if (t.p.pointer_shapes.size() != shapes) {
      shapes = t.p.pointer_shapes.size();
      hovers.push_back(now);
    }
  };
  t.type(130000, '4');
  t.type(131000, 'q');
  ASSERT_EQ(t.run(), 0);
  ASSERT_EQ(stepping.size(), 3u);
  EXPECT_EQ(stepping[0].second, 10);
  EXPECT_EQ(stepping[1].second, 0);
  EXPECT_GE(stepping[1].first, 121000);  // more than 120 whole seconds
  EXPECT_LT(stepping[1].first, 121500);
  EXPECT_EQ(stepping[2].second, 10);
  EXPECT_GE(stepping[2].first, 130000);
  // While idle, each wait takes two frames at 5 per second, and nothing new
  // reaches the window.
  std::vector<double> gaps;
  for (size_t i = 1; i < hovers.size(); ++i)
    if (hovers[i] > 122000 && hovers[i] < 129000) gaps.push_back(hovers[i] - hovers[i - 1]);
  ASSERT_FALSE(gaps.empty());
  for (double g : gaps) EXPECT_NEAR(g, 400, 1);
  for (double shown : t.p.show_times) EXPECT_FALSE(shown > 122000 && shown < 129000) << shown;

  Session back;
  back.s.LASTHIT = EPOCHTIME(back.d) + 3600;  // the clock was set back an hour
  float first = -1;
  back.on_pump = [&](double now) {
    if (now > 10 && first < 0) first = back.s.STEPPING;
  };
  back.type(2000, 'q');
  ASSERT_EQ(back.run(), 0);
  EXPECT_EQ(first, 0);
}

TEST(ViewerLoop, KeyReleasesAndOtherButtonsEndAWait) {
  // "4" leaves KK = "4"; the event at 300 ends the next wait, with an empty
  // KK, or does not.
  struct Case {
    const char* what;
    bool ends_wait;
  };
  const Case cases[] = {{"key release", true}, {"right button", true}, {"middle button", true}, {"pointer motion", false}};
  for (const auto& c : cases) {
    Session t;
    t.p.key_press_at(100, '4', "4");
    const std::string what = c.what;
    if (what == "key release") t.p.key_release_at(300, '4');
    for (double at : {300.0, 300.5}) {
      if (what == "right button") t.mouse(at, 10, 10, false, true);
      if (what == "middle button") t.mouse(at, 10, 10, false, false, true);
      if (what == "pointer motion") t.mouse(at, 10, 10);
    }
    std::string kk_before, kk_after;
    t.on_pump = [&](double now) {
      if (now < 250) kk_before = t.s.KK;
      if (now < 450) kk_after = t.s.KK;
    };
    t.type(500, 'q');
    ASSERT_EQ(t.run(), 0) << c.what;
    EXPECT_EQ(kk_before, "4") << c.what;
    EXPECT_EQ(kk_after, c.ends_wait ? "" : "4") << c.what;
  }
}

TEST(ViewerLoop, QuitFreesThePictureAndEndsWithStatus0) {
  for (char key : {'q', 'Q'}) {
    Session t;
    t.type(100, key);
    const int32_t picture = t.s.SOURCE_HANDLE;
    EXPECT_EQ(t.run(), 0) << key;
    EXPECT_EQ(t.d.image(picture), nullptr) << key;
    EXPECT_NE(t.d.image(t.s.MSK), nullptr) << key;
    EXPECT_TRUE(t.p.failures.empty()) << key;
  }
}

TEST(ViewerLoop, HoverWithTheMagnifierDrawsALensAtThePointer) {
  Session t(200, 150, 120, 90);
  t.type(20, 'm');
  t.mouse(100, 60, 45);
  raster::Image during;
  t.on_pump = [&](double now) {
    if (now > 200 && during.w == 0) during = *t.d.image(0);
  };
  t.type(300, 'q');
  ASSERT_EQ(t.run(), 0);
  ASSERT_EQ(during.w, 120);
  // The ring of the 40-pixel mask, centred two pixels up and left of the pointer.
  EXPECT_EQ(during.at(60 - 2 - 19, 45 - 2), 0xFF111111u);
  // At factor 8 the pointer's picture pixel fills the middle of the lens.
  EXPECT_EQ(during.at(58, 43), t.picture.at(60, 45));
  EXPECT_EQ(during.at(56, 41), t.picture.at(60, 45));
  EXPECT_EQ(t.p.pointer_shapes.back(), PointerShape::Default) << "q shows the pointer again";
}

// The frames of a scripted session as the window shows them, noted at every
// pump: with the hover redraw left out when nothing changed, and with every
// hover drawing (the picture marked as drawn on at every pump). The window
// must show the same frames at the same moments either way.
struct WindowFrames {
  std::vector<std::pair<double, uint64_t>> at_pumps;
  std::vector<PointerShape> shapes;
  size_t shown_while_still = 0;  // frames handed to the window from 1.1 s to the wake-up key
  float sx1 = 0, sy1 = 0;
  int16_t factor = 0, size = 0;
};

uint64_t fingerprint(const raster::Image& img) {
  uint64_t h = 1469598103934665603u;
  for (uint32_t px : img.px) h = (h ^ px) * 1099511628211u;
  return h;
}

WindowFrames scripted_session(bool every_hover_draws) {
  Session t(200, 150, 120, 90, 1);
  // The benchmark runs' end: the report printed on the screen image, copied
  // into the picture, and the overlay's colours, text without a box.
  t.d.print_line(2, 1, "Calculating INTEGER PROWESS to factorize... 42 FPS");
  t.d.copy(t.s.DEST_HANDLE, state::canvas_rect(t.s), t.s.SOURCE_HANDLE, state::shown_picture_rect(t.s));
  t.d.set_foreground(0xFF14506E);
  t.d.set_background(0x00000000);

  WindowFrames f;
  uint64_t showing = 0;
  bool picture_changed = false;
  t.p.keep_show_copies = true;
  t.time_limit_ms = 200000;
  t.on_pump = [&](double now) {
    if (!t.p.shows.empty()) {
      showing = fingerprint(t.p.shows.back());
      t.p.shows.clear();
    }
    f.at_pumps.push_back({now, showing});
    if (every_hover_draws) t.d.edit_image(t.s.SOURCE_HANDLE);
    // A picture that changes while the pointer rests shows at once.
    if (now >= 1000 && !picture_changed) {
      raster::Image& picture = *t.d.edit_image(t.s.SOURCE_HANDLE);
      for (int y = 35; y < 45; ++y)
        for (int x = 45; x < 55; ++x) picture.at(int(t.s.SX1) + x, int(t.s.SY1) + y) = 0xFFFFFFFF;
      picture_changed = true;
    }
  };
  t.type(20, 'x');  // the magnifier on
  t.mouse(50, 60, 45);
  t.mouse(120, 62, 47);
  t.mouse(150, 70, 47);  // across only
  t.mouse(180, 70, 50);  // down only
  // Notches a hover takes change nothing: one of three is sure to count.
  for (double at : {300, 310, 320}) t.p.wheel_at(at, {62, 47}, -1);
  t.type(500, 'm');  // the factor changes
  // With the magnifier on the hover drains the queue: a steady stream of
  // messages with the button held starts the drag.
  for (int i = 0; i < 20; ++i) t.mouse(600 + i, 30, 20, true);
  t.mouse(630, 50, 40, true);
  t.mouse(640, 50, 40);  // the drag ends
  t.extended(800, platform::keycode::down);
  t.extended(900, platform::keycode::home);  // redraws the view without the lens
  // Then nothing for over two minutes: the loop goes idle, and a key wakes it.
  t.type(123000, '4');
  t.type(123600, 'q');
  EXPECT_EQ(t.run(), 0);
  f.shapes = t.p.pointer_shapes;
  for (double at : t.p.show_times) f.shown_while_still += at > 1100 && at < 123000;
  f.sx1 = t.s.SX1;
  f.sy1 = t.s.SY1;
  f.factor = t.s.MAGFACTOR;
  f.size = t.s.MAGSIZ;
  return f;
}

TEST(ViewerLoop, HoverRedrawLeftOutOnlyWhereItWouldDrawTheSameFrame) {
  const WindowFrames skipping = scripted_session(false);
  const WindowFrames drawing = scripted_session(true);
  ASSERT_EQ(skipping.at_pumps.size(), drawing.at_pumps.size());
  size_t first_difference = 0;
  while (first_difference < skipping.at_pumps.size() &&
         skipping.at_pumps[first_difference] == drawing.at_pumps[first_difference])
    ++first_difference;
  EXPECT_EQ(first_difference, skipping.at_pumps.size())
      << "the window differs from " << skipping.at_pumps[first_difference].first << " ms on";
  EXPECT_EQ(skipping.shapes, drawing.shapes);
  EXPECT_EQ(skipping.sx1, drawing.sx1);
  EXPECT_EQ(skipping.sy1, drawing.sy1);
  EXPECT_EQ(skipping.factor, drawing.factor);
  EXPECT_EQ(skipping.size, drawing.size);
  // The session did what it was meant to: a drag, an arrow, the wheel, the keys.
  EXPECT_EQ(drawing.sx1, 16);
  EXPECT_EQ(drawing.sy1, 32);
  EXPECT_GT(drawing.size, 40);
  EXPECT_EQ(drawing.factor, 1);
  auto showing_at = [&](double ms) {
    size_t i = 0;
    while (i + 1 < skipping.at_pumps.size() && skipping.at_pumps[i + 1].first <= ms) ++i;
    return skipping.at_pumps[i].second;
  };
  EXPECT_NE(showing_at(990), showing_at(1100)) << "the changed picture shows";
  // While nothing happens, nothing is drawn again and the window gets nothing.
  EXPECT_GT(drawing.shown_while_still, 10000u);
  EXPECT_EQ(skipping.shown_while_still, 0u);
}

// The overlay, against the same lines printed whole at their rows.
TEST(ViewerLoop, HelpOverlayInBothFonts) {
  struct Case {
    bool report_font;
    uint32_t fg, bg;
  };
  for (const Case c : {Case{false, 0xFFFFFFFF, 0xFF000000}, Case{true, 0xFF14506E, 0x00000000}}) {
    Session t(2000, 1500, 1344, 700);
    t.s.SX1 = 1024;
    t.s.SY1 = 16;
    std::string reason;
    std::unique_ptr<raster::Font> font;
    if (c.report_font) {
      const int32_t f = t.d.load_font(REPORT_FONT_SOURCE, 32);
      ASSERT_GE(f, 32);
      t.d.select_font(f);
      t.d.set_foreground(c.fg);
      t.d.set_background(c.bg);
      font = display::load_font_file(REPORT_FONT_SOURCE, 32, reason);
    }
    raster::Image want = *t.d.image(0);
    draw_help_overlay(t.d, t.s);
    const int cw = raster::char_width(font.get()), rh = raster::row_height(font.get());
    if (!c.report_font) {
      EXPECT_EQ(cw, 8);
      EXPECT_EQ(rh, 16);
    }
    const char* lines[] = {"Use Arrows (or hold {Space|LeftButton} and move Mouse);",
                           "Use Mouse Wheel to increase/decrease MagScope size;",
                           "Use 0..9 for Scroll Granularity, 4 is default;",
                           "Use Z..M for MagScope; Z is 2x, X is 3x ...",
                           "ImageDimensions: 2000 x 1500",
                           "TopLeftVerPos: 00,016; TopLeftHorPos: 01,024"};
    for (int row = 2; row <= 7; ++row)
      raster::print_text(want, cw, (row - 1) * rh, lines[row - 2], {font.get(), c.fg, c.bg});
    const raster::Image& got = *t.d.image(0);
    int wrong = 0;
    for (size_t i = 0; i < want.px.size(); ++i) wrong += got.px[i] != want.px[i];
    EXPECT_EQ(wrong, 0) << (c.report_font ? "report font" : "built-in font");
  }
}

}  // namespace
}  // namespace viewer
