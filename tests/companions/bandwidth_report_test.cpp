#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companions/bandwidth/bandwidth_report.h"
#include "companions/bandwidth/buffer_size.h"
#include "companions/bandwidth/cache_size.h"
#include "frontend/report/result_cut.h"

namespace {

// What the front end prints in the bandwidth row.
std::string row(const std::string& last_line) { return "Calculating BANDWIDTH... " + report::cut_bandwidth_line(last_line); }

// The report row holds about 70 characters at its font size, so every row the
// front end can get, the largest figures and the noisiest runs included, must
// stay within that.
constexpr size_t row_characters = 70;

TEST(BandwidthLines, ResultReadsWellAfterTheFrontEndsCut) {
  constexpr size_t mib = size_t{1} << 20;
  // Six samples with the given spread about 100: their interval is their range.
  const auto copies = [](size_t count, double half_width) {
    std::vector<double> samples(count, 100.0);
    samples[0] = 100 - 100 * half_width;
    if (count > 1) samples[1] = 100 + 100 * half_width;
    return sampled_run(samples, RunEnd::length_given);
  };
  struct Case {
    const char* width;
    size_t threads;
    Figure figure;
    size_t buffer_bytes;
    double mb_per_s;
    SampledRun run;
    const char* disturbance;
    const char* last_line;
    const char* row;
  };
  const Case cases[] = {
      {"YMM", 2, Figure::best, 1016 * mib, 21530.4, copies(6, 0.026), "",
       "YMM copy, 2 threads: observed best of 6 copies of 1,016 MiB, bandwidth 21,530 MB/s",
       "Calculating BANDWIDTH... YMM copy, 2 threads: bandwidth 21,530 MB/s"},
      {"XMM", 1, Figure::mean, 4 * mib, 999.5, copies(3, 0), "",
       "XMM copy, 1 thread, mean: observed mean of 3 copies of 4 MiB, bandwidth 1,000 MB/s",
       "Calculating BANDWIDTH... XMM copy, 1 thread, mean: bandwidth 1,000 MB/s"},
      // Exactly +-5% is not beyond it.
      {"YMM", 2, Figure::best, 1016 * mib, 21530.4, copies(6, 0.05), "",
       "YMM copy, 2 threads: observed best of 6 copies of 1,016 MiB, bandwidth 21,530 MB/s",
       "Calculating BANDWIDTH... YMM copy, 2 threads: bandwidth 21,530 MB/s"},
      {"YMM", 2, Figure::best, 1016 * mib, 21530.4, copies(6, 0.104), "",
       "YMM copy, +-11%: observed best of 6 copies of 1,016 MiB on 2 threads, bandwidth 21,530 MB/s",
       "Calculating BANDWIDTH... YMM copy, +-11%: bandwidth 21,530 MB/s"},
      {"XMM", 1, Figure::mean, 4 * mib, 999.5, copies(7, 0.0501), "",
       "XMM copy, mean, +-5.1%: observed mean of 7 copies of 4 MiB on 1 thread, bandwidth 1,000 MB/s",
       "Calculating BANDWIDTH... XMM copy, mean, +-5.1%: bandwidth 1,000 MB/s"},
      // The widest rows the front end can get: it asks for the best figure.
      {"YMM", 128, Figure::best, 65536 * mib, 987654.0, copies(100, 0), "",
       "YMM copy, 128 threads: observed best of 100 copies of 65,536 MiB, bandwidth 987,654 MB/s",
       "Calculating BANDWIDTH... YMM copy, 128 threads: bandwidth 987,654 MB/s"},
      {"YMM", 128, Figure::best, 65536 * mib, 987654.0, copies(6, 20), "",
       "YMM copy, +-999%: observed best of 6 copies of 65,536 MiB on 128 threads, bandwidth 987,654 MB/s",
       "Calculating BANDWIDTH... YMM copy, +-999%: bandwidth 987,654 MB/s"},
      // A disturbance explains a wide interval and takes its place; the widest fits as the interval did.
      {"YMM", 2, Figure::best, 1016 * mib, 11230.4, copies(6, 0.23), "busy",
       "YMM copy, busy: observed best of 6 copies of 1,016 MiB on 2 threads, bandwidth 11,230 MB/s",
       "Calculating BANDWIDTH... YMM copy, busy: bandwidth 11,230 MB/s"},
      {"YMM", 128, Figure::best, 65536 * mib, 987654.0, copies(100, 0), "on battery",
       "YMM copy, on battery: observed best of 100 copies of 65,536 MiB on 128 threads, bandwidth 987,654 MB/s",
       "Calculating BANDWIDTH... YMM copy, on battery: bandwidth 987,654 MB/s"},
  };
  for (const Case& c : cases) {
    const std::string line =
        bandwidth_result_line(c.width, c.threads, c.figure, c.buffer_bytes, c.mb_per_s, c.run, c.disturbance);
    EXPECT_EQ(line, c.last_line);
    EXPECT_EQ(row(line), c.row);
    // The front end asks for the best figure; the mean is for runs by hand.
    if (c.figure == Figure::best) {
      EXPECT_LE(row(line).size(), row_characters) << row(line);
    }
  }
}

TEST(BandwidthLines, FailureSaysWhyAfterTheCut) {
  EXPECT_EQ(row(bandwidth_failure_line("YMM", "this processor has no AVX")),
            "Calculating BANDWIDTH... YMM copy: this processor has no AVX, so bandwidth not measured");
}

TEST(CopyFigure, CountsEveryByteReadAndWritten) {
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
  constexpr size_t mib = size_t{1} << 20;
  struct Case {
    size_t cache, free_memory, each;
    bool limited;
  };
  const Case cases[] = {
      {508 * mib, 24000 * mib, 1016 * mib, false},
      {20 * mib + 1, 0, 41 * mib, false},  // rounded up to whole MiB; free memory unknown
      {1 * mib, 24000 * mib, 16 * mib, false},
      {0, 24000 * mib, 512 * mib, false},  // cache unknown
      {512 * mib, 1024 * mib, 256 * mib, true},
      {512 * mib, 3 * mib, 1 * mib, true},
  };
  for (const Case& c : cases) {
    const BufferSize size = automatic_buffer_size(c.cache, c.free_memory);
    EXPECT_EQ(size.bytes, c.each) << c.cache << " cache, " << c.free_memory << " free";
    EXPECT_EQ(size.limited_by_memory, c.limited) << c.cache << " cache, " << c.free_memory << " free";
  }
}

}  // namespace
