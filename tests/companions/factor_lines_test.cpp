/*
 * Tests the factorization companion's text and helpers. It checks the result line and what the
 * front end's cut leaves of it in a report row of at most 70 characters. It also checks the rates
 * of stretches taken from progress samples, the parsing of the seconds argument, and the check
 * that a divisor splits a number into two primes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companions/factorize/factor_lines.h"
#include "companions/factorize/factor_run.h"
#include "frontend/report/result_cut.h"

namespace {

// What the front end prints in the factorization row.
std::string row(const std::string& last_line) {
  // The label goes before whatever cut_factorization_line keeps, and " FPS" goes after it.
  return "Calculating INTEGER PROWESS to factorize..." + report::cut_factorization_line(last_line) + " FPS";
}

TEST(FactorizationLines, ReadWellAfterTheFrontEndsCut) {
  // Samples about 100 with the given half width; from six on their interval is their range.
  const auto samples = [](size_t count, double half_width) {
    std::vector<double> rates(count, 100.0);
    // One sample goes below 100 and one above, and the rest stay at 100. With a single sample only
    // the low one is set, and its interval is absent.
    rates[0] = 100 - 100 * half_width;
    if (count > 1) rates[1] = 100 + 100 * half_width;
    return sampled_run(rates, RunEnd::interval_reached);
  };
  struct Case {
    size_t threads;
    double rate;
    SampledRun run;
    const char* disturbance;
    const char* last_line;
    const char* row;
  };
  // At +-5.0% or narrower the interval stays in the full line only, while +-24% and wider also
  // reaches the row. A disturbance takes the interval's place in the row. The rate is rounded to a
  // whole number with thousands separators, so 2.5 shows as 3.
  const Case cases[] = {
      {2, 123456, samples(6, 0.004), "", "Factorizations per second, 2 threads, +-0.4%: 123,456",
       "Calculating INTEGER PROWESS to factorize... 123,456 FPS"},
      {1, 2.5, samples(1, 0), "", "Factorizations per second, 1 thread, no interval: 3",
       "Calculating INTEGER PROWESS to factorize... 3 FPS"},
      {2, 123456, samples(6, 0.05), "", "Factorizations per second, 2 threads, +-5.0%: 123,456",
       "Calculating INTEGER PROWESS to factorize... 123,456 FPS"},
      {2, 123456, samples(6, 0.236), "", "Factorizations per second, 2 threads, +-24%: +-24%, 123,456",
       "Calculating INTEGER PROWESS to factorize... +-24%, 123,456 FPS"},
      // Far beyond today's machines (about 5,000 a second per core), still one row.
      {256, 99999999, samples(6, 20), "", "Factorizations per second, 256 threads, +-999%: +-999%, 99,999,999",
       "Calculating INTEGER PROWESS to factorize... +-999%, 99,999,999 FPS"},
      // A disturbance explains a wide interval and takes its place.
      {2, 65000, samples(6, 0.31), "busy", "Factorizations per second, 2 threads, +-31%: busy, 65,000",
       "Calculating INTEGER PROWESS to factorize... busy, 65,000 FPS"},
      {256, 99999999, samples(23, 0), "on battery",
       "Factorizations per second, 256 threads, +-0.0%: on battery, 99,999,999",
       "Calculating INTEGER PROWESS to factorize... on battery, 99,999,999 FPS"},
  };
  for (const Case& c : cases) {
    const std::string line = factorization_result_line(c.threads, c.rate, c.run, c.disturbance);
    EXPECT_EQ(line, c.last_line);
    EXPECT_EQ(row(line), c.row);
    EXPECT_LE(row(line).size(), 70u) << "wider than the report's window: " << row(line);
    // Every character must come from the listed set, since the front end draws a byte a glyph.
    EXPECT_EQ(line.find_first_not_of(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}~"),
              std::string::npos)
        << "not printable ASCII: " << line;
  }
  // On failure the cut keeps the reason, and the row ends "no FPS" instead of a rate.
  EXPECT_EQ(row(factorization_failure_line("WRONG RESULT")),
            "Calculating INTEGER PROWESS to factorize... WRONG RESULT, no FPS");
}

TEST(FactorizationLines, StretchRates) {
  struct Case {
    const char* name;
    std::vector<ProgressSample> samples;
    std::vector<double> rates;
  };
  // Each sample is (seconds, count), and each stretch's rate is the count gained over the time
  // gained. For example, 1000 at 1 s and 1800 at 2 s give 1000 then 800, and a first report at
  // 1.25 s gives 1000 / 1.25 = 800. A last stretch under 0.5 s merges with the one before: 1500
  // over 1.25 s gives 1200. Exactly 0.5 s stands alone: 300 / 0.5 = 600.
  const Case cases[] = {
      {"a short run: one stretch", {{0.3, 300}}, {1000}},
      {"whole seconds", {{1, 1000}, {2, 1800}, {3, 3000}, {4, 4100}}, {1000, 800, 1200, 1100}},
      {"a late report", {{1.25, 1000}, {2, 1600}, {3, 2600}}, {800, 800, 1000}},
      {"a short last stretch joins the one before", {{1, 1000}, {2, 2000}, {2.25, 2500}}, {1000, 1200}},
      {"a last stretch of half a second stands", {{1, 1000}, {1.5, 1300}}, {1000, 600}},
      {"a repeated time is skipped", {{1, 1000}, {1, 1000}, {2, 2000}}, {1000, 1000}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<double> rates = stretch_rates(c.samples, 0.5);
    ASSERT_EQ(rates.size(), c.rates.size()) << c.name;
    for (size_t i = 0; i < rates.size(); ++i) EXPECT_DOUBLE_EQ(rates[i], c.rates[i]) << c.name << ", stretch " << i;
  }
}

TEST(FactorizationLines, SecondsArgument) {
  struct Case {
    const char* text;
    double seconds;
  };
  // The accepted texts are plain digits with at most one point, from 0.01 to 60. Zero, 61, signs,
  // spaces, units, exponents, hex, nan and inf each give -1.
  const Case cases[] = {{"4", 4},    {"0.25", 0.25}, {"1.", 1}, {"1.2.3", -1}, {".5", 0.5}, {"60", 60},  {"0.01", 0.01},
                        {"0", -1},   {"61", -1},     {"-1", -1},  {"", -1},    {"1s", -1},
                        {"nan", -1}, {"inf", -1},    {" 4", -1},  {"1e1", -1}, {"0x10", -1}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(parse_factor_seconds(c.text), c.seconds) << '"' << c.text << '"';
}

TEST(FactorizationCheck, AcceptsOnlyASplitIntoTwoPrimes) {
  struct Case {
    uint64_t n, divisor;
    bool good;
  };
  // A divisor passes only when it and n / divisor are both prime. So 3 or 5 of 15 pass and 7 of 49
  // passes. Dividing 30 by 2 leaves 15, which is not prime, and 1, 15, 0 and 4 are not proper
  // prime divisors.
  const Case cases[] = {
      {15, 3, true},   {15, 5, true},   {15, 1, false},  {15, 15, false},
      {15, 0, false},  {15, 4, false},  {30, 2, false},  {49, 7, true},
      {18446743979220271189ull, 4294967279ull, true},  // close 32-bit primes
      {18446743979220271189ull, 4294967291ull, true},
      {18446743979220271189ull, 4294967277ull, false},
  };
  for (const Case& c : cases) EXPECT_EQ(splits_into_two_primes(c.n, c.divisor), c.good) << c.n << " / " << c.divisor;
}

}  // namespace
