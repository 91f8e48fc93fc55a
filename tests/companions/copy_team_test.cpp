#include <gtest/gtest.h>

#include <vector>

#include "companions/bandwidth/copy_kernels.h"
#include "companions/bandwidth/copy_team.h"
#include "suite/processors.h"

namespace {

// A buffer that does not split evenly into pages or between the workers.
constexpr size_t team_bytes = 3 * 4096 * 5 + 1234;

std::vector<int> two_workers() {
  const std::vector<int> usable = usable_processors();
  return {usable.front(), usable.back()};
}

TEST(CopyTeam, EveryKernelFillsTheWholeDestination) {
  std::vector<CopyKernel> kernels = {stream_copy_xmm};
  if (avx_usable()) kernels.push_back(stream_copy_ymm);
  for (const CopyKernel kernel : kernels) {
    CopyTeam team(team_bytes, two_workers());
    EXPECT_FALSE(team.destination_matches_source()) << "the destination starts as zeros";
    EXPECT_GT(team.timed_copy(kernel), 0.0);
    EXPECT_TRUE(team.destination_matches_source());
  }
}

TEST(CopyTeam, PartsCoverTheBufferWithoutGaps) {
  CopyTeam team(team_bytes, two_workers());
  EXPECT_EQ(team.part_offset(0), 0u);
  EXPECT_EQ(team.part_offset(0) + team.part_bytes(0), team.part_offset(1));
  EXPECT_EQ(team.part_offset(1) + team.part_bytes(1), team_bytes);
  EXPECT_EQ(team.part_offset(1) % 4096, 0u) << "a part must start on its own page";
}

// The check that the programs rely on to say a copy went wrong.
TEST(CopyTeam, ChecksumCatchesACorruptedOrShortCopy) {
  CopyTeam team(team_bytes, two_workers());
  team.timed_copy(stream_copy_xmm);
  team.destination()[team_bytes - 1] ^= 1;
  EXPECT_FALSE(team.destination_matches_source()) << "last byte flipped";
  team.destination()[team_bytes - 1] ^= 1;
  ASSERT_TRUE(team.destination_matches_source());
  // Two swapped words keep a plain sum; the checksum must still see them.
  std::swap(team.destination()[8 * 100], team.destination()[8 * 101]);
  EXPECT_FALSE(team.destination_matches_source()) << "words swapped";
}

}  // namespace
