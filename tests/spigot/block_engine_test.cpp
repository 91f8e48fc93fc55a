// The block form of every fast engine: a batch swept block by block, right to
// left with the carries handed between blocks, gives the x values and cells of
// one sweep over the whole array, for blocks of one cell, blocks narrower than
// a vector or a group of passes, uneven blocks, and batches that do not fill
// a group.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pidigits/spigot_fast.h"

namespace {

struct Split {
  const char* name;
  int digits;
  std::vector<uint32_t> starts;  // first cell of each block, from 0 up
};

void PrintTo(const Split& s, std::ostream* os) { *os << s.name; }

std::vector<uint32_t> one_cell_blocks(uint32_t cells) {
  std::vector<uint32_t> starts;
  for (uint32_t c = 0; c < cells; ++c) starts.push_back(c);
  return starts;
}

// 300 digits are 1001 cells; 10 digits are 34.
const Split splits[] = {
    {"whole", 300, {0}},
    {"halves", 300, {0, 500}},
    {"last_block_one_cell", 300, {0, 1000}},
    {"first_block_one_cell", 300, {0, 1}},
    {"narrower_than_a_vector_and_a_group", 300, {0, 3, 10, 70, 71, 600}},
    {"eight_uneven", 300, {0, 125, 250, 375, 500, 625, 750, 876}},
    {"tiny_array_in_eight", 10, {0, 4, 8, 12, 16, 21, 25, 30}},
    {"every_cell_its_own_block", 10, one_cell_blocks(cells_for_digits(10))},
};

class BlockEngine : public testing::TestWithParam<Split> {};

TEST_P(BlockEngine, BlocksInTurnMatchTheWholeArray) {
  const Split& split = GetParam();
  const uint32_t cells = cells_for_digits(split.digits);
  for (const char* name : {"portable", "sse2", "avx2", "avx512"}) {
    const PassBlockFn engine = block_pass_engine(name);
    if (engine == nullptr) {
      std::printf("[ skipped  ] %s: this processor lacks it\n", name);
      continue;
    }
    SCOPED_TRACE(name);
    prepare_block_passes(cells);
    std::vector<uint32_t> want(cells, 0), got(cells, 0);
    std::vector<int64_t> want_x(200), got_x(200);
    reference_passes(want.data(), cells, true, 1, want_x.data());
    got = want;
    for (int count : {64, 75, 3, 128}) {
      SCOPED_TRACE("batch of " + std::to_string(count));
      reference_passes(want.data(), cells, false, count, want_x.data());
      std::vector<int64_t> carry(count), next(count);
      for (size_t b = split.starts.size(); b-- > 0;) {
        const uint32_t hi = b + 1 < split.starts.size() ? split.starts[b + 1] : cells;
        engine(got.data(), split.starts[b], hi, count,
               b + 1 < split.starts.size() ? carry.data() : nullptr, next.data());
        carry.swap(next);
      }
      for (int p = 0; p < count; ++p) ASSERT_EQ(carry[p], want_x[p]) << "x of pass " << p;
      ASSERT_EQ(got, want);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Splits, BlockEngine, testing::ValuesIn(splits),
                         [](const testing::TestParamInfo<Split>& info) { return info.param.name; });

}  // namespace
