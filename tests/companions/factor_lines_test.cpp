#include <gtest/gtest.h>

#include <string>

#include "factor_lines.h"
#include "factor_run.h"
#include "result_cut.h"

namespace {

// What the front end prints in the factorization row.
std::string row(const std::string& last_line) {
  return "Calculating INTEGER PROWESS to factorize..." + cut_factorization_line(last_line) + " FPS";
}

TEST(FactorizationLines, ReadWellAfterTheFrontEndsCut) {
  EXPECT_EQ(row(factorization_result_line(2, 493824, 4.0)),
            "Calculating INTEGER PROWESS to factorize... 123,456 FPS");
  EXPECT_EQ(row(factorization_result_line(1, 10, 4.0)), "Calculating INTEGER PROWESS to factorize... 3 FPS");
  EXPECT_EQ(row(factorization_failure_line("WRONG RESULT")),
            "Calculating INTEGER PROWESS to factorize... WRONG RESULT, no FPS");
}

TEST(FactorizationLines, SecondsArgument) {
  struct Case {
    const char* text;
    double seconds;
  };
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
