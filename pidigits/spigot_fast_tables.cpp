#include <cstring>

#include "pidigits/spigot_fast.h"

// Why the quotients are exact. Every value divided is an integer
// v = 10*a + q*i <= 40i - 20 at cell i (see largest_cell_count in
// spigot_passes.h), and the build keeps that below 2^31 for every cell of the
// run. Write v = n*d + m, 0 <= m < d; n <= 40 (cell 1 and the cells left of
// the array divide by 1 a value of at most 40).
//
// Integer magic: with l = ceil(log2 d), shift = 31 + l and m' = ceil(2^shift/d),
// the excess e = m'*d - 2^shift lies in [0, d), so
// v*m'/2^shift = v/d + v*e/(d*2^shift), where v*e < 2^31 * 2^l = 2^shift: the
// excess stays below 1/d, the sum below n + 1, and the floor is n. m' < 2^32
// because d > 2^(l-1), and v*m' < 2^63 fits the 64-bit product.
//
// Reciprocal: r = 1/d rounded up, so 1/d <= r < (1/d)(1 + 2^-52). Then
// v*r >= v/d >= n, and rounding to nearest cannot fall below the representable
// n. From above, v*r < n + 1 - 1/d + v*2^-52/d < n + 1 - 1/(2d) (v < 2^51), a
// gap far wider than the spacing of doubles near n + 1 <= 41 (2^-47), so the
// rounded product stays below n + 1 and its floor is n. The remainder v - n*d
// is an integer below 2^31, and so is n*d, so one fused multiply-add, or a
// product and a difference where there is no FMA, gives it exactly.

DivMagic div_magic(uint32_t d) {
  const uint32_t bits = d == 1 ? 0 : 32 - static_cast<uint32_t>(__builtin_clz(d - 1));
  const uint32_t shift = 31 + bits;
  const uint64_t m = ((uint64_t{1} << shift) + d - 1) / d;
  return {static_cast<uint32_t>(m), shift};
}

double reciprocal_up(uint32_t d) {
  double r = 1.0 / d;
  // Whether r fell short of 1/d is decided in integers, so it holds whatever
  // precision the division ran at (the 32-bit build's x87 rounds twice). With
  // r = M * 2^-s, M its 53-bit significand and 52 <= s <= 84 for d < 2^32,
  // r >= 1/d exactly when M*d >= 2^s. M*d < 2^85 is summed from M's 32-bit
  // halves; its bits below 2^32 cannot reach 2^s, so only the upper part counts.
  uint64_t pattern;
  std::memcpy(&pattern, &r, sizeof r);
  const uint64_t significand = (pattern & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int s = 1075 - static_cast<int>(pattern >> 52);
  const uint64_t low = (significand & 0xffffffff) * d;
  const uint64_t upper = (significand >> 32) * d + (low >> 32);
  // Short: the next double up, which for a positive finite r is the next bit pattern.
  pattern += upper < (uint64_t{1} << (s - 32));
  std::memcpy(&r, &pattern, sizeof r);
  return r;
}

namespace {

constexpr uint32_t table_size = table_pad + fast_cell_capacity + table_pad;

DivMagic magic_table[table_size];
uint32_t magic_filled = 0;  // entries from index 0 that hold their value

alignas(64) double recip_table[table_size];
uint32_t recip_filled = 0;

// Divisor of table entry e: cells left of 0 get 1.
uint32_t divisor_at(uint32_t e) {
  return e < static_cast<uint32_t>(table_pad) ? 1 : 2 * (e - table_pad) + 1;
}

uint32_t entries_for(uint32_t cells) {
  return cells < fast_cell_capacity ? table_pad + cells + table_pad : table_size;
}

}  // namespace

const DivMagic* div_magic_table(uint32_t cells) {
  for (const uint32_t end = entries_for(cells); magic_filled < end; ++magic_filled) {
    magic_table[magic_filled] = div_magic(divisor_at(magic_filled));
  }
  return magic_table + table_pad;
}

const double* reciprocal_table(uint32_t cells) {
  const uint32_t end = entries_for(cells);
  for (; recip_filled < end; ++recip_filled) {
    recip_table[recip_filled] = reciprocal_up(divisor_at(recip_filled));
  }
  return recip_table + table_pad;
}

void prepare_block_passes(uint32_t cells) {
  div_magic_table(cells);
  reciprocal_table(cells);
}
