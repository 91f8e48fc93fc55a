#pragma once
#include <cmath>
#include <cstdint>

namespace raster {

// Nearest-neighbour scaling as copy does it: the source index of destination
// pixel k of n+1 when source pixels s1..s2 are spread over them, computed in
// double and rounded half to even. The first and last destination pixels take
// s1 and s2; n = 0 takes s1; equal sizes give s1 + k.
inline int64_t sample(int64_t k, int64_t n, int64_t s1, int64_t s2) {
  if (n == 0) return s1;
  const double v = double(s1) - 0.499999 + double(k) * (double(s2 - s1) + 0.999998) / double(n);
  return int64_t(std::nearbyint(v));
}

}  // namespace raster
