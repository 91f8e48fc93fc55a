#include <algorithm>

#include "pidigits/spigot_fast.h"

namespace {

constexpr int portable_depth = 8;  // passes in flight

// One cell update of one pass; returns v. 32-bit arithmetic suffices: v < 2^31.
inline uint32_t update_cell(uint32_t* a, const DivMagic* magic, uint32_t c, uint32_t& q) {
  const uint32_t i = c + 1;
  const uint32_t v = 10 * a[c] + q * i;
  q = static_cast<uint32_t>((static_cast<uint64_t>(v) * magic[c].m) >> magic[c].shift);
  a[c] = v - q * (2 * i - 1);
  return v;
}

// P passes in one sweep: at step s, pass p updates cell cells-1-s+p, the cell
// that pass p-1 updated one step before.
template <int P>
void sweep(uint32_t* a, uint32_t cells, const DivMagic* magic, int64_t* out) {
  uint32_t q[P] = {};
  const int64_t n = cells;
  const int64_t steps = n + P - 1;

  // Ramp-in and ramp-out steps, where only some passes are inside the array.
  auto partial_step = [&](int64_t s) {
    const int lo = static_cast<int>(std::max<int64_t>(0, s - (n - 1)));
    const int hi = static_cast<int>(std::min<int64_t>(P - 1, s));
    for (int p = lo; p <= hi; ++p) {
      const uint32_t c = static_cast<uint32_t>(n - 1 - s + p);
      const uint32_t v = update_cell(a, magic, c, q[p]);
      if (c == 0) out[p] = v;
    }
  };

  // Every pass inside the array and none at cell 0.
  const int64_t full_begin = P - 1;
  const int64_t full_end = std::max(full_begin, n - 1);
  int64_t s = 0;
  for (; s < full_begin && s < steps; ++s) partial_step(s);
  for (; s < full_end; ++s) {
    const uint32_t c0 = static_cast<uint32_t>(n - 1 - s);
    for (int p = 0; p < P; ++p) update_cell(a, magic, c0 + p, q[p]);
  }
  for (; s < steps; ++s) partial_step(s);
}

}  // namespace

void portable_passes(uint32_t* a, uint32_t cells, bool first, int count, int64_t* out) {
  if (cells > fast_cell_capacity) {
    reference_passes(a, cells, first, count, out);
    return;
  }
  const DivMagic* magic = div_magic_table(cells);
  // The run's first pass reads every cell as 2.
  if (first) std::fill(a, a + cells, 2u);
  int p = 0;
  for (; p + portable_depth <= count; p += portable_depth) {
    sweep<portable_depth>(a, cells, magic, out + p);
  }
  for (; p < count; ++p) sweep<1>(a, cells, magic, out + p);
}
