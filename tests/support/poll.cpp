/*
 * Polls a condition on the steady clock. The condition is asked before each deadline check, so a
 * state that is already ready wins even with a zero limit.
 */
#include "tests/support/poll.h"

#include <thread>

namespace support {

bool wait_until(std::chrono::steady_clock::duration limit, const std::function<bool()>& ready,
                std::chrono::milliseconds step) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(step);
  }
  return true;
}

}  // namespace support
