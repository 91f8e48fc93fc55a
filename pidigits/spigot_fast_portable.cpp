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

// P passes in one sweep over the block lo .. hi-1: at step s, pass p updates
// cell hi-1-s+p, the cell that pass p-1 updated one step before. Pass p starts
// with carry_in[p] (0 without) and leaves cell lo with carry_out[p]; at cell 0
// (divisor 1) that carry is the pass's v, its x.
template <int P>
void sweep(uint32_t* a, uint32_t lo, uint32_t hi, const DivMagic* magic, const int64_t* carry_in,
           int64_t* carry_out) {
  uint32_t q[P];
  for (int p = 0; p < P; ++p) q[p] = carry_in ? static_cast<uint32_t>(carry_in[p]) : 0;
  const int64_t n = hi - lo;
  const int64_t steps = n + P - 1;

  // Ramp-in and ramp-out steps, where only some passes are inside the block.
  auto partial_step = [&](int64_t s) {
    const int first = static_cast<int>(std::max<int64_t>(0, s - (n - 1)));
    const int last = static_cast<int>(std::min<int64_t>(P - 1, s));
    for (int p = first; p <= last; ++p) {
      update_cell(a, magic, static_cast<uint32_t>(hi - 1 - s + p), q[p]);
    }
  };

  // Every pass inside the block and none at cell lo.
  const int64_t full_begin = P - 1;
  const int64_t full_end = std::max(full_begin, n - 1);
  int64_t s = 0;
  for (; s < full_begin && s < steps; ++s) partial_step(s);
  for (; s < full_end; ++s) {
    const uint32_t c0 = static_cast<uint32_t>(hi - 1 - s);
    for (int p = 0; p < P; ++p) update_cell(a, magic, c0 + p, q[p]);
  }
  for (; s < steps; ++s) partial_step(s);
  for (int p = 0; p < P; ++p) carry_out[p] = q[p];
}

template <int P>
void sweeps(uint32_t* a, uint32_t lo, uint32_t hi, const DivMagic* magic, int count,
            const int64_t* carry_in, int64_t* carry_out) {
  int p = 0;
  for (; p + P <= count; p += P) sweep<P>(a, lo, hi, magic, carry_in ? carry_in + p : nullptr, carry_out + p);
  for (; p < count; ++p) sweep<1>(a, lo, hi, magic, carry_in ? carry_in + p : nullptr, carry_out + p);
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
  sweeps<portable_depth>(a, 0, cells, magic, count, nullptr, out);
}

void portable_block_passes(uint32_t* a, uint32_t lo, uint32_t hi, int count,
                           const int64_t* carry_in, int64_t* carry_out) {
  sweeps<portable_depth>(a, lo, hi, div_magic_table(hi), count, carry_in, carry_out);
}
