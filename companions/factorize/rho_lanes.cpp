#include "companions/factorize/rho_lanes.h"

namespace {

// Binary gcd written so that the compiler picks conditional moves: the
// comparisons are coin flips that a branch would mispredict half the time.
uint64_t gcd(uint64_t a, uint64_t b) {
  if (a == 0) return b;
  if (b == 0) return a;
  const int shift = __builtin_ctzll(a | b);
  a >>= __builtin_ctzll(a);
  do {
    b >>= __builtin_ctzll(b);
    const uint64_t smaller = a < b ? a : b;
    b = a < b ? b - a : a - b;
    a = smaller;
  } while (b != 0);
  return a << shift;
}

inline uint64_t distance(uint64_t a, uint64_t b) { return a > b ? a - b : b - a; }

inline uint64_t next(uint64_t y, const RhoLane& lane) { return mod_add(mont_mul(y, y, lane.m), lane.c, lane.m); }

// Brent's schedule from the first round on; the first rounds are one block
// long so that the lanes stay in whole blocks.
void start_sequence(RhoLane& lane, uint64_t c) {
  lane.c = c;
  lane.y = to_montgomery(2 + c, lane.m);
  lane.x = lane.y;
  lane.product = lane.m.one;
  lane.round = rho_block;
  lane.skip_left = rho_block;
  lane.compare_left = rho_block;
}

// The compared block ended on a multiple of every factor: walk it again one
// step at a time to find the first step that shares a factor with n.
uint64_t backtrack(RhoLane& lane) {
  uint64_t y = lane.saved_y;
  for (uint64_t step = 0; step < rho_block; ++step) {
    y = next(y, lane);
    const uint64_t g = gcd(distance(lane.x, y), lane.m.n);
    if (g != 1) return g;
  }
  return lane.m.n;
}

}  // namespace

void start_lane(RhoLane& lane, uint64_t n) {
  lane.m = make_montgomery(n);
  start_sequence(lane, 1);
}

namespace {

// The lanes' changing values live in local arrays for the whole block, so the
// compiler keeps them in registers instead of storing and reloading them on
// every step; with a fixed count the lane loop unrolls completely.
template <size_t lane_count>
void advance_fixed(RhoLane* lanes) {
  Montgomery m[lane_count];
  uint64_t c[lane_count], x[lane_count], y[lane_count], product[lane_count];
  bool compare[lane_count];
  for (size_t i = 0; i < lane_count; ++i) {
    m[i] = lanes[i].m;
    c[i] = lanes[i].c;
    x[i] = lanes[i].x;
    y[i] = lanes[i].y;
    product[i] = lanes[i].product;
    compare[i] = lanes[i].skip_left == 0;
    if (compare[i]) lanes[i].saved_y = y[i];
  }
  for (uint64_t step = 0; step < rho_block; ++step) {
#pragma GCC unroll 8
    for (size_t i = 0; i < lane_count; ++i) {
      y[i] = mod_add(mont_mul(y[i], y[i], m[i]), c[i], m[i]);
      if (compare[i]) product[i] = mont_mul(product[i], distance(x[i], y[i]), m[i]);
    }
  }
  for (size_t i = 0; i < lane_count; ++i) {
    lanes[i].y = y[i];
    lanes[i].product = product[i];
  }
}

}  // namespace

void advance_lanes(RhoLane* lanes, size_t count) {
  // Groups of four keep the registers enough for every lane's chain.
  for (; count >= 4; count -= 4, lanes += 4) advance_fixed<4>(lanes);
  for (; count >= 2; count -= 2, lanes += 2) advance_fixed<2>(lanes);
  if (count == 1) advance_fixed<1>(lanes);
}

uint64_t check_lane(RhoLane& lane) {
  if (lane.skip_left > 0) {
    lane.skip_left -= rho_block;
    return 0;
  }
  lane.compare_left -= rho_block;
  // The product holds a factor of n times a power of 2^64, which shares none.
  uint64_t g = gcd(lane.product, lane.m.n);
  if (g == lane.m.n) g = backtrack(lane);
  if (g == lane.m.n) {
    start_sequence(lane, lane.c + 1);
    return 0;
  }
  if (g != 1) return g;
  if (lane.compare_left == 0) {
    lane.round *= 2;
    lane.x = lane.y;
    lane.skip_left = lane.round;
    lane.compare_left = lane.round;
  }
  return 0;
}
