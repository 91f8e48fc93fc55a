#include "companions/factorize/workload.h"

#include "companions/factorize/primality.h"

namespace {

constexpr uint64_t workload_seed = 0x5EED0F1A7C0121ull;

uint64_t splitmix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The first prime at or after a random odd 32-bit start; a start above the
// last 32-bit prime draws again.
uint64_t prime_32_bits(uint64_t& state) {
  for (;;) {
    uint64_t candidate = (splitmix64(state) >> 32) | 0x80000001ull;
    while (candidate <= UINT32_MAX && !is_prime(candidate)) candidate += 2;
    if (candidate <= UINT32_MAX) return candidate;
  }
}

}  // namespace

Semiprime workload_semiprime(uint64_t index) {
  uint64_t state = workload_seed ^ (index * 0xD1B54A32D192ED03ull);
  const uint64_t a = prime_32_bits(state);
  uint64_t b = prime_32_bits(state);
  while (b == a) b = prime_32_bits(state);
  const uint64_t p = a < b ? a : b;
  const uint64_t q = a < b ? b : a;
  return Semiprime{p * q, p, q};
}
