// The reciprocal division of the fast engines against integer division, for
// every divisor of the 1,000,000-digit run over the whole range of values a
// pass can divide by it, and at the largest run the build allows.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "pidigits/spigot_fast.h"

namespace {

// Largest value divided at cell position i: 10*(2i-2) + 20*i.
uint32_t largest_value(uint32_t i) { return 40 * i - 20; }

constexpr uint32_t million_digit_cells = cells_for_digits(1'000'000);

// Both quotients grow with v, so they are right for every v in [0, top] when
// they are right on both sides of each multiple of d up to top.
template <typename Check>
void at_every_quotient_step(uint32_t d, uint32_t top, Check check) {
  check(0u, 0u);
  check(top, top / d);
  for (uint32_t n = 1; uint64_t{n} * d - 1 <= top; ++n) {
    check(n * d - 1, n - 1);
    if (uint64_t{n} * d <= top) check(n * d, n);
  }
}

TEST(ExactDivision, IntegerMagicGivesTheQuotientForEveryDivisorOfTheRun) {
  uint64_t wrong = 0;
  for (uint32_t i = 1; i <= million_digit_cells; ++i) {
    const uint32_t d = 2 * i - 1;
    const DivMagic magic = div_magic(d);
    at_every_quotient_step(d, largest_value(i), [&](uint32_t v, uint32_t q) {
      const uint32_t got = static_cast<uint32_t>((uint64_t{v} * magic.m) >> magic.shift);
      if (got != q) {
        if (wrong++ < 5) ADD_FAILURE() << v << " / " << d << " gave " << got << ", not " << q;
      }
    });
  }
  EXPECT_EQ(wrong, 0u);
}

TEST(ExactDivision, ReciprocalGivesQuotientAndRemainderForEveryDivisorOfTheRun) {
  uint64_t wrong = 0;
  for (uint32_t i = 1; i <= million_digit_cells; ++i) {
    const uint32_t d = 2 * i - 1;
    const double r = reciprocal_up(d);
    at_every_quotient_step(d, largest_value(i), [&](uint32_t v, uint32_t q) {
      // The vector engines' steps: floor of the rounded product, then one fused
      // multiply-add for the remainder.
      const double got_q = std::floor(static_cast<double>(v) * r);
      const double got_m = std::fma(-got_q, static_cast<double>(d), static_cast<double>(v));
      if (got_q != q || got_m != v - q * d) {
        if (wrong++ < 5) {
          ADD_FAILURE() << v << " / " << d << " gave " << got_q << " rest " << got_m;
        }
      }
    });
  }
  EXPECT_EQ(wrong, 0u);
}

// The bound the build enforces on OSTRAVEL_DIGITS (its configure step refuses
// more, naming this number): the last cell of the largest run still divides
// values below 2^31 exactly, as the 32-bit arithmetic needs, and one digit
// more adds cells past it.
TEST(ExactDivision, LargestRunIsTheLastWhoseValuesStayBelowTwoToThe31) {
  EXPECT_EQ(largest_run_digits, 16'106'127);
  EXPECT_EQ(cells_for_digits(largest_run_digits), largest_cell_count);
  EXPECT_GT(cells_for_digits(largest_run_digits + 1), largest_cell_count);
  EXPECT_LE(int64_t{40} * largest_cell_count - 20, INT32_MAX);
  EXPECT_GT(int64_t{40} * (largest_cell_count + 1) - 20, INT32_MAX);
}

struct BoundCase {
  const char* what;
  uint32_t i;  // cell position; the divisor is 2i-1
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.what; }

class ExactDivisionAt : public testing::TestWithParam<BoundCase> {};

// Every quotient step up to 2^31 - 1, the whole range the argument covers.
TEST_P(ExactDivisionAt, BothDivisionsHoldUpToTwoToThe31) {
  const uint32_t d = 2 * GetParam().i - 1;
  const DivMagic magic = div_magic(d);
  const double r = reciprocal_up(d);
  at_every_quotient_step(d, INT32_MAX, [&](uint32_t v, uint32_t q) {
    EXPECT_EQ((uint64_t{v} * magic.m) >> magic.shift, q) << v << " / " << d;
    const double got_q = std::floor(static_cast<double>(v) * r);
    EXPECT_EQ(got_q, q) << v << " / " << d;
    EXPECT_EQ(std::fma(-got_q, static_cast<double>(d), static_cast<double>(v)), v - q * d) << v << " / " << d;
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ExactDivisionAt,
    testing::Values(BoundCase{"the_million_digit_runs_last_cell", million_digit_cells},
                    BoundCase{"a_divisor_just_past_a_power_of_two", (1u << 25) + 1},
                    BoundCase{"the_largest_runs_last_cell", static_cast<uint32_t>(largest_cell_count)}),
    [](const testing::TestParamInfo<BoundCase>& info) { return info.param.what; });

// The tables the engines read: each entry belongs to its cell's divisor, the
// entries left of cell 0 to the divisor 1, and each reciprocal is the first
// double at or above 1/d.
TEST(ExactDivision, TablesHoldTheValuesForEachCell) {
  const uint32_t cells = 1000;
  const DivMagic* magic = div_magic_table(cells);
  const double* recip = reciprocal_table(cells);
  for (int64_t c = -table_pad; c < int64_t{cells} + table_pad; ++c) {
    const uint32_t d = c < 0 ? 1 : static_cast<uint32_t>(2 * c + 1);
    EXPECT_EQ(magic[c].m, div_magic(d).m) << c;
    EXPECT_EQ(magic[c].shift, div_magic(d).shift) << c;
    EXPECT_EQ(recip[c], reciprocal_up(d)) << c;
    EXPECT_GE(std::fma(recip[c], static_cast<double>(d), -1.0), 0.0) << c;
    EXPECT_LT(std::fma(std::nextafter(recip[c], 0.0), static_cast<double>(d), -1.0), 0.0)
        << c << ": not the nearest double up";
  }
}

}  // namespace
