/*
 * Decides whether a 64-bit number is prime. Trial division by the twelve primes up to 37 settles
 * small numbers and numbers with small factors. Strong probable-prime tests in Montgomery form
 * follow, with a fixed base set for each range. By the time a Montgomery context is built, n is
 * odd and above 37, as that arithmetic requires.
 */
#include "companions/factorize/primality.h"


#include "companions/factorize/montgomery.h"

namespace {

constexpr uint64_t small_primes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
constexpr uint64_t bases_below_2_to_32[] = {2, 7, 61};
constexpr uint64_t bases_below_2_to_64[] = {2, 325, 9375, 28178, 450775, 9780504, 1795265022};

// Writes n - 1 as d * 2^s with d odd, computes base^d by square-and-multiply, and passes if that
// is 1 or -1, or if -1 appears in the next s - 1 squarings. For n = 25: 24 = 3 * 2^3, so d = 3 and
// s = 3.
bool strong_probable_prime(uint64_t n, uint64_t base, const Montgomery& m) {
  base %= n;
  // A base that is a multiple of n proves nothing, so it passes and the other bases decide.
  if (base == 0) return true;
  uint64_t d = n - 1;
  int s = 0;
  while ((d & 1) == 0) {
    d >>= 1;
    ++s;
  }
  // The Montgomery form of n - 1 is n minus the form of 1.
  const uint64_t minus_one = n - m.one;
  uint64_t x = m.one;
  uint64_t power = to_montgomery(base, m);
  // Walks the exponent's bits from low to high, squaring the power each step.
  for (uint64_t e = d; e != 0; e >>= 1) {
    if (e & 1) x = mont_mul(x, power, m);
    power = mont_mul(power, power, m);
  }
  if (x == m.one || x == minus_one) return true;
  for (int i = 1; i < s; ++i) {
    x = mont_mul(x, x, m);
    if (x == minus_one) return true;
  }
  return false;
}

}  // namespace

bool is_prime(uint64_t n) {
  if (n < 2) return false;
  for (const uint64_t p : small_primes) {
    if (n == p) return true;
    if (n % p == 0) return false;
  }
  // With no prime factor up to 37, anything below 37 squared (1369) is prime.
  if (n < 37 * 37) return true;
  const Montgomery m = make_montgomery(n);
  // Below 2^32 the bases 2, 7 and 61 decide; above, these seven (Sinclair).
  if (n < (uint64_t{1} << 32)) {
    for (const uint64_t base : bases_below_2_to_32)
      if (!strong_probable_prime(n, base, m)) return false;
    return true;
  }
  for (const uint64_t base : bases_below_2_to_64)
    if (!strong_probable_prime(n, base, m)) return false;
  return true;
}
