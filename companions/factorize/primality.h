#pragma once
#include <cstdint>

// Deterministic for every 64-bit number: Miller-Rabin with a base set known
// to have no common strong pseudoprime below 2^64.
bool is_prime(uint64_t n);
