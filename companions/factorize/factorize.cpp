#include "factorize.h"

#include <algorithm>
#include <cmath>

#include "primality.h"
#include "rho_lanes.h"

namespace {

constexpr uint64_t kTrialPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};

uint64_t exact_square_root(uint64_t n) {
  uint64_t root = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
  // The double may be off by one either way near 2^64.
  while (root > 0 && (root > UINT32_MAX || root * root > n)) --root;
  while (root < UINT32_MAX && (root + 1) * (root + 1) <= n) ++root;
  return root * root == n ? root : 0;
}

void split(uint64_t n, std::vector<uint64_t>& factors) {
  if (n == 1) return;
  if (is_prime(n)) {
    factors.push_back(n);
    return;
  }
  // Rho finds squares of primes only slowly: both of its walks meet at once.
  if (const uint64_t root = exact_square_root(n)) {
    split(root, factors);
    split(root, factors);
    return;
  }
  const uint64_t divisor = rho_divisor(n);
  split(divisor, factors);
  split(n / divisor, factors);
}

}  // namespace

std::vector<uint64_t> factorize(uint64_t n) {
  std::vector<uint64_t> factors;
  if (n < 2) return factors;
  for (const uint64_t p : kTrialPrimes) {
    while (n % p == 0) {
      factors.push_back(p);
      n /= p;
    }
  }
  split(n, factors);
  std::sort(factors.begin(), factors.end());
  return factors;
}
