#include <gtest/gtest.h>

#include <cstdint>

#include "companions/factorize/primality.h"
#include "companions/factorize/workload.h"

namespace {

// Every machine and every run factors these same numbers first; a change
// here changes what the figure means.
TEST(Workload, IsFixed) {
  EXPECT_EQ(workload_semiprime(0).n, 7372926296091155539ull);
  EXPECT_EQ(workload_semiprime(1).n, 8810616008331821597ull);
  EXPECT_EQ(workload_semiprime(2).n, 15947959655258228617ull);
  EXPECT_EQ(workload_semiprime(123456).n, workload_semiprime(123456).n);
}

TEST(Workload, TwoDistinctPrimesOfExactly32Bits) {
  for (uint64_t index = 0; index < 300; ++index) {
    const Semiprime s = workload_semiprime(index);
    EXPECT_GE(s.p, uint64_t{1} << 31) << index;
    EXPECT_LT(s.q, uint64_t{1} << 32) << index;
    EXPECT_LT(s.p, s.q) << index;
    EXPECT_TRUE(is_prime(s.p)) << index;
    EXPECT_TRUE(is_prime(s.q)) << index;
    EXPECT_EQ(s.p * s.q, s.n) << index;
    EXPECT_GE(s.n, uint64_t{1} << 62) << index;
  }
}

}  // namespace
