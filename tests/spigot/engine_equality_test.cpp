// Every fast engine this processor can run against the reference engine: the
// x value of every pass and the cells after the run, for run sizes that put the
// run's end, held nines and the array's length at many positions relative to
// the engines' groups of passes and lanes.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pidigits/spigot_fast.h"

namespace {

struct Engine {
  std::string name;
  PassBatchFn passes;  // nullptr when this processor cannot run it
};

void PrintTo(const Engine& e, std::ostream* os) { *os << e.name; }

std::vector<Engine> engines() {
  std::vector<Engine> all = {{"portable", pass_engine("portable")},
                             {"sse2", pass_engine("sse2")},
                             {"avx2", pass_engine("avx2")},
                             {"avx512", pass_engine("avx512")},
                             {"best", best_passes()}};
  for (int depth : {8, 16, 32, 64}) {
    all.push_back({"sse2_" + std::to_string(depth),
                   pass_engine("sse2") ? sse2_passes_in_flight(depth) : nullptr});
    all.push_back({"avx2_" + std::to_string(depth),
                   pass_engine("avx2") ? avx2_passes_in_flight(depth) : nullptr});
    all.push_back({"avx512_" + std::to_string(depth),
                   pass_engine("avx512") ? avx512_passes_in_flight(depth) : nullptr});
  }
  return all;
}


// Passes the program runs for `digits` digits: held nines do not count, and the
// pass that brings the count to 0 is the last.
int passes_needed(const std::vector<int64_t>& xs, int digits) {
  int j = digits;
  int nines = 0;
  for (size_t p = 0; p < xs.size(); ++p) {
    if (xs[p] % 10 == 9) {
      ++nines;
    } else {
      --j;
      for (; nines > 0; --nines) {
        if (j > 0) --j;
      }
    }
    if (j == 0) return static_cast<int>(p) + 1;
  }
  return -1;
}

// A run in batches of pass_batch passes, the first batch starting the run.
struct PassRun {
  std::vector<int64_t> xs;
  std::vector<uint32_t> cells;
};

void run_batch(PassBatchFn passes, PassRun& run) {
  const bool first = run.xs.empty();
  run.xs.resize(run.xs.size() + pass_batch);
  passes(run.cells.data(), static_cast<uint32_t>(run.cells.size()), first, pass_batch,
         run.xs.data() + run.xs.size() - pass_batch);
}

PassRun run_batches(PassBatchFn passes, int digits, size_t batches) {
  PassRun run{{}, std::vector<uint32_t>(cells_for_digits(digits), 0)};
  while (run.xs.size() < batches * pass_batch) run_batch(passes, run);
  return run;
}

// The reference up to the batch that holds the run's last pass.
const PassRun& reference_run(int digits) {
  static std::vector<std::pair<int, PassRun>> done;
  for (const auto& [d, run] : done) {
    if (d == digits) return run;
  }
  PassRun run{{}, std::vector<uint32_t>(cells_for_digits(digits), 0)};
  do {
    run_batch(reference_passes, run);
  } while (passes_needed(run.xs, digits) < 0);
  done.push_back({digits, std::move(run)});
  return done.back().second;
}

void expect_same_run(const PassRun& got, const PassRun& want) {
  ASSERT_EQ(got.xs.size(), want.xs.size());
  for (size_t p = 0; p < want.xs.size(); ++p) {
    ASSERT_EQ(got.xs[p], want.xs[p]) << "x of pass " << p;
  }
  for (size_t c = 0; c < want.cells.size(); ++c) {
    ASSERT_EQ(got.cells[c], want.cells[c]) << "cell " << c;
  }
}

class FastEngine : public testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    if (GetParam().passes == nullptr) GTEST_SKIP() << "this processor lacks " << GetParam().name;
  }
};

TEST_P(FastEngine, MatchesTheReferenceForWholeRuns) {
  // 1 to 13 digits: arrays shorter than one group of passes or one vector.
  // 99 and 100: the run ends on a digit or inside a group of nines.
  // 762 to 770: the six nines from decimal 762, with the end moving across them.
  for (int digits : {1, 2, 3, 5, 8, 13, 99, 100, 101, 762, 763, 764, 765, 766, 767, 768, 769, 770,
                     1000, 10000}) {
    SCOPED_TRACE("digits " + std::to_string(digits));
    const PassRun& want = reference_run(digits);
    const size_t batches = want.xs.size() / pass_batch;
    expect_same_run(run_batches(GetParam().passes, digits, batches), want);
  }
}

TEST_P(FastEngine, MatchesTheReferenceForAnyBatchLength) {
  // Batches shorter and longer than the engines' groups, including the first.
  const uint32_t cells = cells_for_digits(300);
  std::vector<uint32_t> want(cells, 0), got(cells, 0);
  std::vector<int64_t> want_x(200), got_x(200);
  bool first = true;
  for (int count : {1, 7, 8, 63, 64, 65, 130, 3}) {
    SCOPED_TRACE("batch of " + std::to_string(count));
    reference_passes(want.data(), cells, first, count, want_x.data());
    GetParam().passes(got.data(), cells, first, count, got_x.data());
    first = false;
    for (int p = 0; p < count; ++p) ASSERT_EQ(got_x[p], want_x[p]) << "x of pass " << p;
    ASSERT_EQ(got, want);
  }
}

INSTANTIATE_TEST_SUITE_P(AllPaths, FastEngine, testing::ValuesIn(engines()),
                         [](const testing::TestParamInfo<Engine>& info) { return info.param.name; });

TEST(FastEngine, ProgramGetsTheFastestPathThisProcessorRuns) {
  const char* fastest = pass_engine("avx512") ? "avx512"
                        : pass_engine("avx2") ? "avx2"
                        : pass_engine("sse2") ? "sse2"
                                              : "portable";
  EXPECT_EQ(best_passes(), pass_engine(fastest)) << fastest;
}

}  // namespace
