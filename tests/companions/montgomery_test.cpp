/*
 * Checks Montgomery arithmetic against plain 128-bit modular arithmetic. Each pair of values is
 * put into Montgomery form, multiplied with mont_mul and taken back out, and the result must equal
 * a*b mod n. mod_add works on plain residues and is checked the same way.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "companions/factorize/montgomery.h"

namespace {

// Widening one factor to unsigned __int128 keeps the full product, so the remainder stays exact
// when a*b passes 2^64.
uint64_t reference_mul(uint64_t a, uint64_t b, uint64_t n) {
  return static_cast<uint64_t>(static_cast<unsigned __int128>(a) * b % n);
}

// Moduli at the edges of the range: tiny, one above 2^32, around 2^63 and
// just below 2^64, where a sum of two residues passes 2^64.
const uint64_t moduli[] = {3,
                            5,
                            4294967311ull,
                            9223372036854775783ull,
                            9223372036854775809ull,
                            18446744073709551557ull,
                            18446744073709551615ull};

TEST(Montgomery, MultiplyAndAddMatchPlainModularArithmetic) {
  for (const uint64_t n : moduli) {
    const Montgomery m = make_montgomery(n);
    const uint64_t values[] = {0, 1, 2, n / 2, n / 2 + 1, n - 2, n - 1, 0x123456789ABCDEFull % n};
    for (const uint64_t a : values) {
      for (const uint64_t b : values) {
        const uint64_t product = from_montgomery(mont_mul(to_montgomery(a, m), to_montgomery(b, m), m), m);
        EXPECT_EQ(product, reference_mul(a, b, n)) << a << " * " << b << " mod " << n;
        const uint64_t sum = mod_add(a, b, m);
        const uint64_t expected_sum = static_cast<uint64_t>((static_cast<unsigned __int128>(a) + b) % n);
        EXPECT_EQ(sum, expected_sum) << a << " + " << b << " mod " << n;
      }
    }
    // m.one is 1 in Montgomery form; 1u % n keeps the expectation a residue for any modulus.
    EXPECT_EQ(from_montgomery(m.one, m), 1u % n);
  }
}

}  // namespace
