/*
 * Exercises the input queues apart from any window. The mouse ring keeps the newest messages when
 * it overflows, while the key ring drops the oldest. A wheel notch becomes a setting message
 * followed by a clearing one, both at the same pointer state. Key presses feed three views: the
 * down state, the event ring of presses and negated releases, and the queue of typed text.
 */
#include "frontend/platform/input_queues.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

MouseMessage at(int x, int y) {
  MouseMessage m;
  m.x = x;
  m.y = y;
  return m;
}

TEST(InputQueues, MouseRingKeepsTheNewestWhenFull) {
  InputQueues q;
  const int extra = 3;
  // Pushing three more than capacity, numbered by x, leaves messages 3 through capacity + 2, so
  // the three oldest are gone.
  for (int i = 0; i < int(InputQueues::mouse_capacity) + extra; ++i) q.push_mouse(at(i, 0));
  MouseMessage m;
  int taken = 0, first = -1, last = -1;
  while (q.next_mouse(m)) {
    if (taken++ == 0) first = m.x;
    last = m.x;
  }
  EXPECT_EQ(taken, int(InputQueues::mouse_capacity));
  EXPECT_EQ(first, extra);
  EXPECT_EQ(last, int(InputQueues::mouse_capacity) + extra - 1);
}

TEST(InputQueues, WheelNotchIsSetThenClearAtThePointer) {
  InputQueues q;
  MouseMessage where = at(5, 7);
  where.left = true;
  for (int direction : {-1, +1}) {
    q.push_wheel_notch(where, direction);
    MouseMessage set, clear;
    ASSERT_TRUE(q.next_mouse(set));
    ASSERT_TRUE(q.next_mouse(clear));
    EXPECT_EQ(set.wheel, direction);
    EXPECT_EQ(clear.wheel, 0);
    for (const MouseMessage& m : {set, clear}) {
      EXPECT_EQ(m.x, 5);
      EXPECT_EQ(m.y, 7);
      EXPECT_TRUE(m.left);
    }
    EXPECT_FALSE(q.next_mouse(set));
  }
}

TEST(InputQueues, KeyEventsArePressesThenNegatedReleases) {
  InputQueues q;
  q.key_pressed('a', "a");
  // Up types the two bytes NUL and 72, the form extended keys take in the typed queue.
  q.key_pressed(keycode::up, std::string{'\0', 72});
  EXPECT_TRUE(q.is_down('a'));
  EXPECT_TRUE(q.is_down(keycode::up));
  q.key_released('a');
  EXPECT_FALSE(q.is_down('a'));
  EXPECT_TRUE(q.is_down(keycode::up));
  EXPECT_EQ(q.next_key_event(), 'a');
  EXPECT_EQ(q.next_key_event(), keycode::up);
  // Only 'a' was released, so -'a' is the last event and the ring then reads 0.
  EXPECT_EQ(q.next_key_event(), -'a');
  EXPECT_EQ(q.next_key_event(), 0);
}

TEST(InputQueues, KeyRingDropsTheOldestWhenFull) {
  InputQueues q;
  const int presses = int(InputQueues::key_capacity) + 2;
  // Codes 1 through capacity + 2 are pressed; codes 1 and 2 fall out, so reading starts at 3 and
  // exactly capacity events remain.
  for (int i = 1; i <= presses; ++i) q.key_pressed(i, "");
  int first = q.next_key_event(), last = first, taken = 1;
  for (int32_t e; (e = q.next_key_event()) != 0; ++taken) last = e;
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, presses);
  EXPECT_EQ(taken, int(InputQueues::key_capacity));
}

TEST(InputQueues, TypedKeysComeOutInOrderAndSilentKeysTypeNothing) {
  InputQueues q;
  q.key_pressed('q', "q");
  q.key_pressed(keycode::shift_left, "");
  q.key_pressed(keycode::left, std::string{'\0', 75});
  EXPECT_EQ(q.next_typed(), "q");
  EXPECT_EQ(q.next_typed(), std::string({'\0', 75}));
  // Shift typed nothing, so the third read is already empty.
  EXPECT_EQ(q.next_typed(), "");
  // Key hit still sees the silent key.
  EXPECT_EQ(q.next_key_event(), 'q');
  EXPECT_EQ(q.next_key_event(), keycode::shift_left);
}

}  // namespace
}  // namespace platform
