/*
 * Backends push into bounded deques and the services pop from their fronts. Each full ring drops
 * its oldest entry. The held set follows presses and releases, so is_down answers for the current
 * moment whatever the rings have dropped.
 */
#include "frontend/platform/input_queues.h"

namespace platform {

namespace {

template <typename T>
void push_bounded(std::deque<T>& ring, size_t capacity, T value) {
  // Checking before the push keeps each ring at its capacity or below.
  if (ring.size() >= capacity) ring.pop_front();
  ring.push_back(std::move(value));
}

}  // namespace

void InputQueues::push_mouse(const MouseMessage& m) { push_bounded(mouse_, mouse_capacity, m); }

void InputQueues::push_wheel_notch(const MouseMessage& at, int direction) {
  MouseMessage m = at;
  m.wheel = direction;
  push_mouse(m);
  m.wheel = 0;
  push_mouse(m);
}

void InputQueues::key_pressed(int32_t code, const std::string& typed) {
  push_bounded(keys_, key_capacity, code);
  // Because it is a set, a key that repeats while held leaves one entry, and a single release
  // clears it.
  held_.insert(code);
  // Typed keys share the key ring's bound so that a program that never
  // reads them cannot grow memory without limit.
  if (!typed.empty()) push_bounded(typed_, key_capacity, typed);
}

void InputQueues::key_released(int32_t code) {
  // The sign tells a release from a press: 'a' goes in as 97 down and -97 up.
  push_bounded(keys_, key_capacity, -code);
  held_.erase(code);
}

bool InputQueues::next_mouse(MouseMessage& out) {
  if (mouse_.empty()) return false;
  out = mouse_.front();
  mouse_.pop_front();
  return true;
}

int32_t InputQueues::next_key_event() {
  if (keys_.empty()) return 0;
  int32_t code = keys_.front();
  keys_.pop_front();
  return code;
}

std::string InputQueues::next_typed() {
  if (typed_.empty()) return "";
  std::string typed = std::move(typed_.front());
  typed_.pop_front();
  return typed;
}

}  // namespace platform
