#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bandwidth_report.h"
#include "buffer_size.h"
#include "cache_size.h"
#include "result_cut.h"

namespace {

// What the front end prints in the bandwidth row.
std::string row(const std::string& last_line) { return "Calculating BANDWIDTH... " + cut_bandwidth_line(last_line); }

TEST(BandwidthLines, ResultReadsWellAfterTheFrontEndsCut) {
  EXPECT_EQ(row(bandwidth_result_line("YMM", 2, Figure::best, 6, size_t{1016} << 20, 21530.4)),
            "Calculating BANDWIDTH... YMM copy, 2 threads: bandwidth 21,530 MB/s");
  EXPECT_EQ(row(bandwidth_result_line("XMM", 1, Figure::mean, 3, size_t{4} << 20, 999.5)),
            "Calculating BANDWIDTH... XMM copy, 1 thread, mean: bandwidth 1,000 MB/s");
  // The report row holds about 70 characters at its font size; the front end asks for the best figure.
  EXPECT_LE(row(bandwidth_result_line("YMM", 128, Figure::best, 100, size_t{65536} << 20, 987654.0)).size(), 70u);
}

TEST(BandwidthLines, FailureSaysWhyAfterTheCut) {
  EXPECT_EQ(row(bandwidth_failure_line("YMM", "this processor has no AVX")),
            "Calculating BANDWIDTH... YMM copy: this processor has no AVX, so bandwidth not measured");
}

TEST(BandwidthSummary, BestMedianMeanAndSpread) {
  struct Case {
    std::vector<double> figures;
    double best, median, mean, spread;
  };
  const Case cases[] = {
      {{100}, 100, 100, 100, 0},
      {{90, 100}, 100, 95, 95, 0.1},
      {{50, 100, 80}, 100, 80, 230.0 / 3, 0.5},
      {{10, 40, 20, 30}, 40, 25, 25, 0.75},
  };
  for (const Case& c : cases) {
    const BandwidthSummary s = summarize(c.figures);
    EXPECT_DOUBLE_EQ(s.best, c.best);
    EXPECT_DOUBLE_EQ(s.median, c.median);
    EXPECT_DOUBLE_EQ(s.mean, c.mean);
    EXPECT_DOUBLE_EQ(s.spread, c.spread);
  }
}

TEST(BandwidthSummary, CopyCountsEveryByteReadAndWritten) {
  EXPECT_DOUBLE_EQ(copy_mb_per_s(1000000, 1.0), 2.0);
  EXPECT_DOUBLE_EQ(copy_mb_per_s(1000000, 0.0), 0.0);
}

TEST(SizeText, PicksTheLargestWholeUnit) {
  EXPECT_EQ(size_text(size_t{1016} << 20), "1,016 MiB");
  EXPECT_EQ(size_text(size_t{1536} << 10), "1,536 KiB");
  EXPECT_EQ(size_text(1001), "1,001 bytes");
  EXPECT_EQ(size_text(1), "1 byte");
}

TEST(CacheSize, ParsesSysfsSizes) {
  struct Case {
    const char* text;
    size_t bytes;
  };
  const Case cases[] = {{"32768K", size_t{32} << 20}, {"1M", size_t{1} << 20}, {"2G", size_t{2} << 30},
                        {"512", 512},                 {"", 0},                  {"K", 0},
                        {"12X", 0},                   {"12KB", 0}};
  for (const Case& c : cases) EXPECT_EQ(parse_cache_size(c.text), c.bytes) << '"' << c.text << '"';
}

TEST(BufferSize, FourTimesTheCacheInAllWithinTheFreeMemory) {
  constexpr size_t kMiB = size_t{1} << 20;
  struct Case {
    size_t cache, free_memory, each;
    bool limited;
  };
  const Case cases[] = {
      {508 * kMiB, 24000 * kMiB, 1016 * kMiB, false},
      {20 * kMiB + 1, 0, 41 * kMiB, false},  // rounded up to whole MiB; free memory unknown
      {1 * kMiB, 24000 * kMiB, 16 * kMiB, false},
      {0, 24000 * kMiB, 512 * kMiB, false},  // cache unknown
      {512 * kMiB, 1024 * kMiB, 256 * kMiB, true},
      {512 * kMiB, 3 * kMiB, 1 * kMiB, true},
  };
  for (const Case& c : cases) {
    const BufferSize size = automatic_buffer_size(c.cache, c.free_memory);
    EXPECT_EQ(size.bytes, c.each) << c.cache << " cache, " << c.free_memory << " free";
    EXPECT_EQ(size.limited_by_memory, c.limited) << c.cache << " cache, " << c.free_memory << " free";
  }
}

}  // namespace
