#pragma once
#include <cstdint>

// One number of the fixed workload: the product of two distinct primes of
// exactly 32 bits each (between 2^31 and 2^32), so the number has 63 or 64 bits.
struct Semiprime {
  uint64_t n;
  uint64_t p;  // the smaller factor
  uint64_t q;
};

// The index-th number, the same on every machine and every run: drawn from a
// seeded generator keyed by the index alone, so threads can take any indices.
Semiprime workload_semiprime(uint64_t index);
