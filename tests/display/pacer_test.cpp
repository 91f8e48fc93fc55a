/*
 * Checks when a Pacer fires its two callbacks, one recording each time window events are handled
 * and the other each time the screen image is shown. Each case drives a fresh pacer on a scripted
 * clock and lists the readings at which each callback fired and where the clock ends. Time moves
 * only by sleeping or by a case setting it, so the readings compare exactly.
 */
#include "frontend/display/pacer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace display {
namespace {

using platform::Clock;

// Time passes only when the pacer sleeps, or when a case moves it on.
struct ScriptedClock : Clock {
  double now = 0;
  double monotonic_ms() override { return now; }
  void sleep_ms(double ms) override {
    // A zero or negative sleep leaves the clock where it is, so an overdue wait never moves time
    // backwards.
    if (ms > 0) now += ms;
  }
};

struct PacerCase {
  const char* name;
  std::function<void(Pacer&, ScriptedClock&)> run;
  std::vector<double> events;  // when the window's events were handled
  std::vector<double> shows;   // when the screen image was shown
  double ends_at;
};

TEST(Pacer, WhenItHandlesEventsAndShowsTheScreen) {
  const PacerCase cases[] = {
      {"before the first present a wait follows every 32 ms and looks every 10 ms",
       [](Pacer& p, ScriptedClock&) { p.wait_until(70); },
       {0, 10, 20, 30, 32, 42, 52, 62, 64, 70},
       {0, 32, 64},
       70},
      {"after the present a wait only handles events",
       [](Pacer& p, ScriptedClock&) {
         p.present(true);
         p.wait_until(25);
       },
       {0, 0, 10, 20, 25},
       {0},
       25},
      {"a wait that is already over ticks once",
       [](Pacer& p, ScriptedClock& c) {
         c.now = 50;
         p.wait_until(40);
       },
       {50},
       {50},
       50},
      {"showing now restarts the rhythm",
       [](Pacer& p, ScriptedClock&) {
         p.wait_until(20);
         // At 20 this shows at once and restarts the 32 ms rhythm, so the next show comes at 52,
         // not at 32.
         p.follow_now();
         p.wait_until(60);
       },
       {0, 10, 20, 20, 30, 40, 50, 52, 60},
       {0, 20, 52},
       60},
      {"a present of what the window shows already only handles events",
       [](Pacer& p, ScriptedClock& c) {
         c.now = 5;
         p.present(false);
         c.now = 40;
         p.tick();
       },
       {5, 40},
       {},
       40},
      {"showing now after the present shows nothing",
       [](Pacer& p, ScriptedClock& c) {
         p.present(true);
         c.now = 100;
         p.follow_now();
         p.tick();
       },
       {0, 100},
       {0},
       100},
      {"an early frame waits for its slot in slices",
       [](Pacer& p, ScriptedClock& c) {
         p.present(true);
         p.frame_limit(8);  // sets the schedule; the period is 125 ms
         c.now = 50;
         // The slot is 0 + 125 = 125. Sleeping from 50 in 10 ms slices handles events at 50
         // through 120, then a last 5 ms slice lands on 125.
         p.frame_limit(8);
       },
       {0, 0, 50, 60, 70, 80, 90, 100, 110, 120, 125},
       {0},
       125},
      {"a frame more than 32 ms late starts the schedule again",
       [](Pacer& p, ScriptedClock& c) {
         p.present(true);
         p.frame_limit(8);
         // At 158 the call is 33 ms past the 125 slot, one more than the 32 ms allowed, so it does
         // not sleep and makes 158 the new schedule.
         c.now = 158;
         p.frame_limit(8);
         c.now = 160;
         p.frame_limit(8);
       },
       {0, 0, 158, 160, 170, 180, 190, 200, 210, 220, 230, 240, 250, 260, 270, 280, 283},
       {0},
       283},
  };
  for (const PacerCase& c : cases) {
    ScriptedClock clock;
    std::vector<double> events, shows;
    Pacer pacer(clock, [&] { events.push_back(clock.now); }, [&] { shows.push_back(clock.now); });
    c.run(pacer, clock);
    EXPECT_EQ(events, c.events) << c.name;
    EXPECT_EQ(shows, c.shows) << c.name;
    EXPECT_DOUBLE_EQ(clock.now, c.ends_at) << c.name;
  }
}

}  // namespace
}  // namespace display
