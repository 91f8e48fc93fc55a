#include <gtest/gtest.h>

#include "frontend/display/display.h"
#include "frontend/platform/headless_platform.h"

namespace display {
namespace {

using platform::HeadlessPlatform;
using platform::MouseMessage;
using platform::ProgramEnded;

struct FrameCase {
  const char* name;
  double fps;
  // Work done before each call, and the clock when the call returns.
  std::vector<std::pair<double, double>> calls;
};

TEST(FrameLimit, KeepsItsScheduleExactly) {
  const FrameCase cases[] = {
      // p = 125 ms: the first call only sets T.
      {"first call", 8, {{40, 40}}},
      {"early call sleeps to the slot", 8, {{0, 0}, {50, 125}, {0, 250}}},
      {"late by up to 32 ms keeps the schedule", 8, {{0, 0}, {140, 140}, {0, 250}}},
      {"late by exactly 32 ms still does", 8, {{0, 0}, {157, 157}, {0, 250}}},
      {"later resets the schedule to now", 8, {{0, 0}, {158, 158}, {0, 283}}},
      {"a reset schedule runs on", 8, {{0, 0}, {200, 200}, {10, 325}, {140, 465}, {0, 575}}},
      // p = 2 ms, the active loop's rate.
      {"fast rate", 500, {{0, 0}, {0, 2}, {1, 4}, {3, 7}, {0, 8}, {40, 48}, {0, 50}}},
  };
  for (const FrameCase& c : cases) {
    HeadlessPlatform p;
    p.keep_show_copies = false;
    Display d{p};
    int n = 0;
    for (const auto& [work, returns_at] : c.calls) {
      p.advance_ms(work);
      d.frame_limit(c.fps);
      EXPECT_DOUBLE_EQ(p.monotonic_ms(), returns_at) << c.name << ", call " << ++n;
    }
    EXPECT_TRUE(p.failures.empty()) << c.name;
  }
}

TEST(FrameLimit, HandlesWindowEventsWhileItWaits) {
  HeadlessPlatform p;
  Display d{p};
  p.key_press_at(100, 'x', "x");
  d.frame_limit(5);
  d.frame_limit(5);  // sleeps 200 ms
  EXPECT_EQ(d.key_hit(), 'x');
  p.close_window_at(300);
  EXPECT_THROW(d.frame_limit(5), ProgramEnded);
}

TEST(AutoFollow, WindowFollowsTheScreenEvery32msUntilTheFirstPresent) {
  HeadlessPlatform p;
  p.keep_show_copies = false;
  Display d{p};
  d.delay(0.2);
  EXPECT_EQ(p.show_times, (std::vector<double>{0, 32, 64, 96, 128, 160, 192}));

  // Drawing alone shows nothing; only the next follow does.
  d.pixel(0, 0, 0xFFFFFFFF);
  EXPECT_EQ(p.show_count, 7u);

  d.present();
  EXPECT_EQ(p.show_count, 8u);
  d.delay(0.2);
  d.key_hit();
  EXPECT_EQ(p.show_count, 8u);
  d.pixel(1, 0, 0xFFFFFFFF);
  d.present();
  EXPECT_EQ(p.show_count, 9u);
}

TEST(AutoFollow, ShowsWhatTheScreenImageHoldsAtThatMoment) {
  HeadlessPlatform p;
  Display d{p};
  const int32_t canvas = d.create_image(8, 4);
  d.make_screen(canvas);  // shown at once, in its new size
  ASSERT_EQ(p.shows.size(), 1u);
  EXPECT_EQ(p.shows[0].w, 8);
  d.set_background(0xFF336699);
  d.clear();
  d.delay(0.04);
  ASSERT_EQ(p.shows.size(), 2u);
  EXPECT_EQ(p.shows[1].at(7, 3), 0xFF336699u);
}

TEST(Shell, UpdatesTheWindowOnceAsTheCommandStartsBeforeTheFirstPresent) {
  HeadlessPlatform p;
  p.keep_show_copies = false;
  Display d{p};
  std::vector<size_t> shows_at_start;
  p.on_shell = [&](const std::string&) {
    shows_at_start.push_back(p.show_count);
    p.advance_ms(500);  // a slow command: the window waits for its end
  };
  d.key_hit();  // the first follow, at 0 ms
  ASSERT_EQ(p.show_count, 1u);
  d.shell("first");  // 0 ms since the last follow, and still an update
  EXPECT_EQ(p.show_count, 2u);
  d.shell("second");
  EXPECT_EQ(p.show_count, 3u);
  d.key_hit();  // the command has ended: following resumes
  EXPECT_EQ(p.show_count, 4u);

  d.pixel(0, 0, 0xFFFFFFFF);
  d.present();
  d.shell("third");
  EXPECT_EQ(p.show_count, 5u);
  EXPECT_EQ(shows_at_start, (std::vector<size_t>{2, 3, 5}));
  EXPECT_EQ(p.shell_commands, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(Delay, WaitsAndHandlesEvents) {
  HeadlessPlatform p;
  p.keep_show_copies = false;
  Display d{p};
  MouseMessage m;
  m.x = 9;
  p.mouse_at(700, m);
  d.delay(1.5);
  EXPECT_DOUBLE_EQ(p.monotonic_ms(), 1500);
  EXPECT_EQ(d.next_mouse(), -1);
  d.delay(0);
  d.delay(-1);
  EXPECT_DOUBLE_EQ(p.monotonic_ms(), 1500);
}

}  // namespace
}  // namespace display
