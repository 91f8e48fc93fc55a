#pragma once
#include <cstdint>

// Arithmetic modulo an odd 64-bit number in Montgomery form (a value a is
// held as a * 2^64 mod n), so that a product is reduced with two multiplies
// instead of a division. Every odd modulus up to 2^64 - 1 works.
struct Montgomery {
  uint64_t n = 1;
  uint64_t inverse = 1;  // n^-1 mod 2^64
  uint64_t one = 0;      // 2^64 mod n: the form of 1
  uint64_t r2 = 0;       // 2^128 mod n, turns a plain value into the form
};

inline Montgomery make_montgomery(uint64_t n) {
  Montgomery m;
  m.n = n;
  uint64_t inverse = n;  // right in the low 3 bits for any odd n
  for (int i = 0; i < 5; ++i) inverse *= 2 - n * inverse;
  m.inverse = inverse;
  m.one = (0 - n) % n;
  m.r2 = static_cast<uint64_t>(static_cast<unsigned __int128>(m.one) * m.one % n);
  return m;
}

// a * b / 2^64 mod n, for a, b < n. The low halves of a*b and q*n are equal by
// the choice of q, so the high halves' difference is the exact quotient.
inline uint64_t mont_mul(uint64_t a, uint64_t b, const Montgomery& m) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  const uint64_t low = static_cast<uint64_t>(product);
  const uint64_t high = static_cast<uint64_t>(product >> 64);
  const uint64_t q = low * m.inverse;
  const uint64_t qn_high = static_cast<uint64_t>((static_cast<unsigned __int128>(q) * m.n) >> 64);
  const uint64_t difference = high - qn_high;
  return high < qn_high ? difference + m.n : difference;
}

// (a + b) mod n for a, b < n; the sum may pass 2^64 when n is that large.
inline uint64_t mod_add(uint64_t a, uint64_t b, const Montgomery& m) {
  const uint64_t sum = a + b;
  return (sum < a || sum >= m.n) ? sum - m.n : sum;
}

inline uint64_t to_montgomery(uint64_t a, const Montgomery& m) { return mont_mul(a % m.n, m.r2, m); }
inline uint64_t from_montgomery(uint64_t a, const Montgomery& m) { return mont_mul(a, 1, m); }
