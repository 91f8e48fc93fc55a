#pragma once
#include <cstdint>

// One batch of plain spigot passes with the arithmetic done in `Int`; see
// spigot_passes.h for the contract. A template so that the 32-bit arithmetic of
// the Windows build can be checked against the 64-bit one on any machine.
template <typename Int>
void run_reference_passes(uint32_t* a, uint32_t cells, bool first, int count, int64_t* out) {
  for (int pass = 0; pass < count; ++pass) {
    const bool all_twos = first && pass == 0;
    Int q = 0;
    Int v = 0;
    for (uint32_t i = cells; i >= 1; --i) {
      const Int d = 2 * static_cast<Int>(i) - 1;
      v = (all_twos ? 20 : 10 * static_cast<Int>(a[i - 1])) + q * static_cast<Int>(i);
      a[i - 1] = static_cast<uint32_t>(v % d);
      q = v / d;
    }
    out[pass] = v;
  }
}
