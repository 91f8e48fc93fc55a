// The real window on a private X server: what the program presents is what
// the screen shows, and what the user does with the keyboard, the mouse and
// the clipboard reaches the program's queues.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

#include "frontend/display/display.h"
#include "frontend/platform/posix_services.h"
#include "frontend/platform/window_platform.h"
#include "frontend/platform/x11_clipboard.h"
#include "tests/support/poll.h"
#include "tests/support/quorvist_window.h"
#include "tests/support/run.h"

// The window of this process's current OpenGL context (apart, for its X headers).
unsigned long current_gl_window();

namespace platform {
namespace {

using display::Display;
using raster::Image;

// Long enough for a slow, loaded machine; conditions are polled, so a
// passing test never waits for it.
constexpr double deadline_s = 15;

// Polls the window until the condition holds; false at the deadline.
bool handle_events_until(Display& d, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(deadline_s);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    d.delay(0.01);
  }
  return true;
}

std::string id(unsigned long window) { return std::to_string(window); }

// The X tools that type, click and copy as a user would; their exit status.
int xdo(const std::vector<std::string>& argv) { return support::run({argv}).status; }

class Window : public ::testing::Test {
 protected:
  // freeglut starts once per process, so the window is shared by the tests.
  static void SetUpTestSuite() {
    static char name[] = "platform_window_tests";
    std::string reason;
    ASSERT_TRUE(enter_directory(executable_directory(), reason)) << reason;  // as the program starts up
    platform_ = make_window_platform(name).release();
    display_ = new Display(*platform_);
    display_->wait_window_open();
    window_ = current_gl_window();
  }
  static void TearDownTestSuite() {
    delete display_;
    delete platform_;
  }

  void focus() { ASSERT_EQ(xdo({"xdotool", "windowfocus", "--sync", id(window_)}), 0); }

  // Key events until `count` have arrived (or the deadline passed).
  std::vector<int32_t> key_events(size_t count) {
    std::vector<int32_t> events;
    handle_events_until(d(), [&] {
      for (int32_t e; (e = d().key_hit()) != 0;) events.push_back(e);
      return events.size() >= count;
    });
    return events;
  }

  Display& d() { return *display_; }

  // Polls until the window shows the image's colours, pixel for pixel.
  bool window_shows(const Image& img) {
    Image shot;
    const bool same = handle_events_until(d(), [&] {
      shot = support::screenshot(id(window_));
      if (shot.w != img.w || shot.h != img.h) return false;
      for (size_t i = 0; i < img.px.size(); ++i)
        if ((shot.px[i] & 0xFFFFFFu) != (img.px[i] & 0xFFFFFFu)) return false;
      return true;
    });
    if (!same) ADD_FAILURE() << "screenshot " << shot.w << " x " << shot.h << ", image " << img.w << " x " << img.h;
    return same;
  }

  static Platform* platform_;
  static Display* display_;
  static unsigned long window_;
};

Platform* Window::platform_ = nullptr;
Display* Window::display_ = nullptr;
unsigned long Window::window_ = 0;

TEST_F(Window, StartsInTheProgramsDirectory) {
  EXPECT_EQ(d().current_directory(), executable_directory());
  EXPECT_EQ(d().window_open(), -1);
  EXPECT_EQ(d().desktop_width(), 1600);
}

TEST_F(Window, PresentedImageAppearsPixelForPixel) {
  // Every pixel tells its own coordinates; alpha varies and must not show.
  const int w = 300, h = 170;
  const int32_t canvas = d().create_image(w, h);
  Image& img = *d().edit_image(canvas);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.at(x, y) = uint32_t((x * 37 + y) & 255) << 24 | uint32_t(x & 255) << 16 | uint32_t(y) << 8 |
                     uint32_t((x >> 8) * 64 + 7);
  d().make_screen(canvas);
  d().move_window(13, 13);  // wholly on the desktop, as the program puts it
  d().present();
  ASSERT_TRUE(window_shows(img));

  // Hidden and shown again, the window draws its last frame by itself: a
  // present of the unchanged image hands it nothing new.
  d().present();
  ASSERT_EQ(xdo({"xdotool", "windowunmap", "--sync", id(window_)}), 0);
  ASSERT_EQ(xdo({"xdotool", "windowmap", "--sync", id(window_)}), 0);
  EXPECT_TRUE(window_shows(img)) << "after the window was hidden and shown";
}

TEST_F(Window, TitleAndPositionReachTheWindow) {
  d().set_title("Quorvist window test");
  d().move_window(13, 13);
  EXPECT_TRUE(handle_events_until(d(), [&] {
    return support::run({{"xdotool", "getwindowname", id(window_)}}).out == "Quorvist window test\n";
  }));
  std::string geometry;
  EXPECT_TRUE(handle_events_until(d(), [&] {
    geometry = support::run({{"xdotool", "getwindowgeometry", id(window_)}}).out;
    return geometry.find("Position: 13,13") != std::string::npos;
  })) << geometry;
}

TEST_F(Window, KeysArriveAsPressesAndNegatedReleases) {
  focus();
  struct {
    std::vector<std::string> xdotool;
    std::vector<int32_t> events;
    std::vector<std::string> typed;
  } cases[] = {
      {{"key", "a"}, {'a', -'a'}, {"a"}},
      {{"key", "Up", "Down", "Left", "Right"},
       {keycode::up, -keycode::up, keycode::down, -keycode::down, keycode::left, -keycode::left, keycode::right,
        -keycode::right},
       {std::string{'\0', 72}, std::string{'\0', 80}, std::string{'\0', 75}, std::string{'\0', 77}}},
      {{"key", "F1", "Home"}, {keycode::f1, -keycode::f1, keycode::home, -keycode::home},
       {std::string{'\0', 59}, std::string{'\0', 71}}},
      // Shift let go before the letter: the release still names the press.
      {{"keydown", "shift", "keydown", "q", "keyup", "shift", "keyup", "q"},
       {keycode::shift_left, 'Q', -keycode::shift_left, -'Q'},
       {"Q"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), c.xdotool.begin(), c.xdotool.end());
    ASSERT_EQ(xdo(command), 0);
    EXPECT_EQ(key_events(c.events.size()), c.events) << c.xdotool[1];
    std::vector<std::string> typed;
    for (std::string t; !(t = d().key_text()).empty();) typed.push_back(t);
    EXPECT_EQ(typed, c.typed) << c.xdotool[1];
    EXPECT_EQ(d().key_down('Q'), 0);
  }
}

TEST_F(Window, SpaceBarIsDownWhileHeld) {
  focus();
  ASSERT_EQ(xdo({"xdotool", "keydown", "space"}), 0);
  EXPECT_TRUE(handle_events_until(d(), [&] { return d().key_down(32) == -1; }));
  ASSERT_EQ(xdo({"xdotool", "keyup", "space"}), 0);
  EXPECT_TRUE(handle_events_until(d(), [&] { return d().key_down(32) == 0; }));
  EXPECT_EQ(d().key_text(), " ");
  while (d().key_hit() != 0) {
  }
}

// Mouse messages until one satisfies `wanted` (or the deadline passed).
bool next_mouse_until(Display& d, const std::function<bool()>& wanted) {
  return handle_events_until(d, [&] {
    while (d.next_mouse())
      if (wanted()) return true;
    return false;
  });
}

TEST_F(Window, MouseMotionButtonsAndWheelArriveAsMessages) {
  ASSERT_EQ(xdo({"xdotool", "mousemove", "--window", id(window_), "30", "40"}), 0);
  ASSERT_TRUE(next_mouse_until(d(), [&] { return d().mouse_x() == 30 && d().mouse_y() == 40; }));

  struct {
    const char* button;
    int wheel;
  } notches[] = {{"4", -1}, {"5", +1}};  // 4 scrolls up: the wheel turned away from the user
  for (const auto& n : notches) {
    ASSERT_EQ(xdo({"xdotool", "click", n.button}), 0);
    ASSERT_TRUE(next_mouse_until(d(), [&] { return d().mouse_wheel() != 0; })) << n.button;
    EXPECT_EQ(d().mouse_wheel(), n.wheel);
    ASSERT_TRUE(next_mouse_until(d(), [] { return true; }));
    EXPECT_EQ(d().mouse_wheel(), 0) << "the notch's second message clears the wheel";
    EXPECT_EQ(d().mouse_x(), 30);
  }

  struct {
    const char* button;
    int n;
  } buttons[] = {{"1", 1}, {"3", 2}, {"2", 3}};
  for (const auto& b : buttons) {
    ASSERT_EQ(xdo({"xdotool", "mousedown", b.button}), 0);
    EXPECT_TRUE(next_mouse_until(d(), [&] { return d().mouse_button(b.n) == -1; })) << b.button;
    ASSERT_EQ(xdo({"xdotool", "mouseup", b.button}), 0);
    EXPECT_TRUE(next_mouse_until(d(), [&] { return d().mouse_button(b.n) == 0; })) << b.button;
  }

  // The sideways wheel (6, 7), back and forward (8, 9): no button the loop
  // reads, yet each press and release is a message of its own.
  for (const char* button : {"6", "7", "8", "9"}) {
    while (d().next_mouse()) {
    }
    ASSERT_EQ(xdo({"xdotool", "click", button}), 0);
    int messages = 0;
    EXPECT_TRUE(next_mouse_until(d(), [&] { return ++messages == 2; })) << "button " << button;
    EXPECT_EQ(d().mouse_button(1) | d().mouse_button(2) | d().mouse_button(3) | d().mouse_wheel(), 0) << button;
  }

  d().move_pointer(50, 60);
  EXPECT_TRUE(next_mouse_until(d(), [&] { return d().mouse_x() == 50 && d().mouse_y() == 60; }));
  d().pointer_shape(PointerShape::Crosshair);
  d().pointer_shape(PointerShape::Hidden);
  d().pointer_shape(PointerShape::Default);
}

// The clipboard is read apart from the window, through a connection of its own.
TEST(Clipboard, TextIsReadBack) {
  X11Clipboard clipboard;
  EXPECT_EQ(clipboard.text(), "");  // nobody owns it yet

  std::string large;
  for (int i = 0; large.size() < 3'000'000; ++i) large += "line " + std::to_string(i) + "\n";
  const std::string texts[] = {
      "/home/u/My Pictures/cat.png\r\nsecond line",
      "gr\xC3\xBC\xC3\x9F dich \xE2\x82\xAC",  // UTF-8 comes back as it was
      large,                                   // more than one request can carry
  };
  const auto limit = std::chrono::seconds(int(deadline_s));
  for (const std::string& text : texts) {
    support::Command copy{{"xclip", "-selection", "clipboard", "-quiet"}};
    copy.input = text;
    support::Running owner(copy);
    ASSERT_TRUE(owner.started());
    std::string got;
    EXPECT_TRUE(support::wait_until(limit, [&] { return (got = clipboard.text()) == text; }))
        << got.size() << " of " << text.size() << " bytes: " << got.substr(0, 60);
    owner.stop();
  }
  EXPECT_TRUE(support::wait_until(limit, [&] { return clipboard.text().empty(); }));
}

// Each runs in a child process of its own and ends with exit(3) only if the
// program outlived its window.
void close_window_and_keep_polling() {
  static char name[] = "platform_window_tests";
  std::unique_ptr<Platform> platform = make_window_platform(name);
  Display d(*platform);
  d.wait_window_open();
  support::send_close_request(current_gl_window());
  handle_events_until(d, [] { return false; });
  std::exit(3);
}

void end_with_the_window_open() {
  static char name[] = "platform_window_tests";
  std::unique_ptr<Platform> platform = make_window_platform(name);
  Display d(*platform);
  d.wait_window_open();
  d.present();
  d.end_program(7);
}

TEST(WindowEnd, ProgramEndsCleanlyWithItsStatus) {
  // A fresh process, not a fork: the child needs a window toolkit of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(close_window_and_keep_polling(), ::testing::ExitedWithCode(0), "") << "closed by the user";
  EXPECT_EXIT(end_with_the_window_open(), ::testing::ExitedWithCode(7), "") << "ended by the program";
}

}  // namespace
}  // namespace platform
