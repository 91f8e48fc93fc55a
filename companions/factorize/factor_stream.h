#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "companions/factorize/rho_lanes.h"

// Numbers a thread keeps in flight at once.
constexpr size_t lanes_per_thread = 4;

// Factors a stream of odd composite numbers (none a prime power of a tiny
// prime) on lanes_per_thread rho lanes in lock step: the one entry that the
// program, its checks and its benchmark all use.
// `next(n)` sets n to the next number, or returns false when there is none;
// `found(n, divisor)` receives each number with a divisor strictly between 1
// and it, in the order the lanes find them; `keep_going()` is asked once per
// block of steps, and false ends the stream at once, the numbers in flight
// unfinished. Without that, the stream ends when every number is factored.
template <typename Next, typename Found, typename KeepGoing>
void factor_stream(Next&& next, Found&& found, KeepGoing&& keep_going) {
  std::array<RhoLane, lanes_per_thread> lanes;
  std::array<uint64_t, lanes_per_thread> numbers{};
  size_t active = 0;
  while (active < lanes.size() && next(numbers[active])) {
    start_lane(lanes[active], numbers[active]);
    ++active;
  }
  while (active > 0 && keep_going()) {
    advance_lanes(lanes.data(), active);
    for (size_t i = 0; i < active;) {
      const uint64_t divisor = check_lane(lanes[i]);
      if (divisor == 0) {
        ++i;
        continue;
      }
      found(numbers[i], divisor);
      if (next(numbers[i])) {
        start_lane(lanes[i], numbers[i]);
        ++i;
      } else {
        // The last lane, not yet checked in this round, takes the finished one's place.
        --active;
        lanes[i] = lanes[active];
        numbers[i] = numbers[active];
      }
    }
  }
}
