#pragma once
#include <chrono>
#include <functional>

namespace support {

// Asks `ready` every `step` until it says yes, or until `limit` has passed
// without that; says whether it did. The tests' one way to wait for a state,
// as wait_for in poll.sh is the scripts'.
bool wait_until(std::chrono::steady_clock::duration limit, const std::function<bool()>& ready,
                std::chrono::milliseconds step = std::chrono::milliseconds(100));

}  // namespace support
