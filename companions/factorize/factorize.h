#pragma once
#include <cstdint>
#include <vector>

// The prime factors of n in ascending order, repeated as often as they
// divide n; empty for 0 and 1.
std::vector<uint64_t> factorize(uint64_t n);
