#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "pidigits/reference_pass.h"
#include "pidigits/spigot_passes.h"

namespace {

// 2,000 digits' worth of cells, run for as many passes as such a run takes.
constexpr uint32_t cells = 10 * 2000 / 3 + 1;
constexpr int passes = 2100;

TEST(ReferencePasses, FirstPassTreatsEveryCellAsTwo) {
  std::vector<uint32_t> a(cells, 7);  // whatever the cells hold, the first pass ignores it
  int64_t x = 0;
  reference_passes(a.data(), cells, true, 1, &x);
  EXPECT_EQ(x, 30);
}

// The 32-bit Windows build runs the same passes in 32-bit arithmetic: the cells
// and every x must come out the same as with 64 bits.
TEST(ReferencePasses, ThirtyTwoBitArithmeticMatchesSixtyFour) {
  std::vector<uint32_t> a32(cells, 0), a64(cells, 0);
  std::vector<int64_t> x32(passes), x64(passes);
  run_reference_passes<int32_t>(a32.data(), cells, true, passes, x32.data());
  run_reference_passes<int64_t>(a64.data(), cells, true, passes, x64.data());
  EXPECT_EQ(x32, x64);
  EXPECT_EQ(a32, a64);
}

}  // namespace
