#pragma once
#include <cstddef>
#include <cstdint>

#include "companions/factorize/montgomery.h"

// Pollard-Brent rho on one odd composite number that is not a prime power of
// a tiny prime. Several lanes, each on its own number, advance in lock step
// so their multiplies overlap: one rho sequence waits on its multiplier's
// latency, several fill its throughput.
struct RhoLane {
  Montgomery m;
  uint64_t c = 1;   // the sequence is y -> y^2 + c (in Montgomery form)
  uint64_t x = 0;   // the value compared against
  uint64_t y = 0;
  uint64_t saved_y = 0;  // y before the last compared block, to backtrack
  uint64_t product = 0;  // of |x - y| over the compared steps so far
  uint64_t round = 0;    // Brent's r: steps skipped, then steps compared
  uint64_t skip_left = 0;
  uint64_t compare_left = 0;
};

// Steps each lane takes between two gcd checks: long enough that the gcd
// costs little, short enough that little is walked past the collision.
constexpr uint64_t rho_block = 256;

void start_lane(RhoLane& lane, uint64_t n);

// rho_block steps on every lane.
void advance_lanes(RhoLane* lanes, size_t count);

// After advance_lanes: a divisor of the lane's number strictly between 1 and
// it, or 0 while the lane has not found one yet. A sequence that closes its
// cycle modulo every factor at once starts again with another constant.
uint64_t check_lane(RhoLane& lane);
