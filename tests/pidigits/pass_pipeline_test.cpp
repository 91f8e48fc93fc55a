// The passes on 1 to 8 threads against the plain loop on one: the x values of
// every batch, for arrays split into even and uneven blocks, blocks smaller
// than a batch and blocks of a single cell, and a pipeline stopped while its
// threads are ahead of the caller.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pidigits/pass_pipeline.h"

namespace {

TEST(BlockStart, BlocksCoverTheCellsAndDifferByAtMostOne) {
  for (uint32_t cells : {1u, 7u, 8u, 9u, 1001u}) {
    for (int blocks = 1; blocks <= 8 && static_cast<uint32_t>(blocks) <= cells; ++blocks) {
      SCOPED_TRACE(std::to_string(cells) + " cells in " + std::to_string(blocks));
      EXPECT_EQ(block_start(cells, blocks, 0), 0u);
      EXPECT_EQ(block_start(cells, blocks, blocks), cells);
      for (int b = 0; b < blocks; ++b) {
        const uint32_t size = block_start(cells, blocks, b + 1) - block_start(cells, blocks, b);
        EXPECT_TRUE(size == cells / blocks || size == cells / blocks + 1) << "block " << b;
      }
    }
  }
}

struct Size {
  const char* name;
  int digits;
  int batches;
};

void PrintTo(const Size& s, std::ostream* os) { *os << s.name; }

class PassPipelineRun : public testing::TestWithParam<Size> {};

TEST_P(PassPipelineRun, GivesThePlainLoopsXValuesOnEveryThreadCount) {
  const Size& size = GetParam();
  const uint32_t cells = cells_for_digits(size.digits);
  constexpr int batch = pass_batch;
  std::vector<uint32_t> start(cells, 0);
  int64_t first_x;
  reference_passes(start.data(), cells, true, 1, &first_x);
  std::vector<uint32_t> plain = start;
  std::vector<int64_t> want(size.batches * batch);
  for (int b = 0; b < size.batches; ++b) {
    reference_passes(plain.data(), cells, false, batch, want.data() + b * batch);
  }

  for (int threads = 1; threads <= 8 && static_cast<uint32_t>(threads) <= cells; ++threads) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    std::vector<uint32_t> a = start;
    PassPipeline* pipeline = start_pass_pipeline(a.data(), cells, threads, batch, best_block_passes());
    std::vector<int64_t> got(batch);
    for (int b = 0; b < size.batches; ++b) {
      next_pass_batch(*pipeline, got.data());
      for (int p = 0; p < batch; ++p) {
        ASSERT_EQ(got[p], want[b * batch + p]) << "x of pass " << b * batch + p;
      }
    }
    // The threads have run ahead into the ring and wait for room.
    stop_pass_pipeline(pipeline);
  }
}

// 1 digit: 4 cells, so at most four blocks of one cell. 10 digits: 34 cells,
// blocks of 4 or 5, smaller than a batch. 767 and 1000: 2557 and 3334 cells,
// even and uneven splits.
INSTANTIATE_TEST_SUITE_P(Sizes, PassPipelineRun,
                         testing::Values(Size{"digits1", 1, 2}, Size{"digits10", 10, 2},
                                         Size{"digits767", 767, 14}, Size{"digits1000", 1000, 18}),
                         [](const testing::TestParamInfo<Size>& info) { return info.param.name; });

}  // namespace
