#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "companions/factorize/factor_stream.h"
#include "companions/factorize/primality.h"
#include "tests/support/run.h"
#include "companions/factorize/workload.h"

namespace {

// Numbers that break factorizers and primality tests: squares and cubes of
// primes (rho's two walks meet modulo every factor at once), products of
// primes close together (Fermat-friendly, rho-hostile), the largest primes of
// 32 and 64 bits, runs of small factors, high powers, Carmichael numbers and
// strong pseudoprimes (which fool weak primality tests), and the 64-bit edges.
const uint64_t hard_numbers[] = {
    0, 1, 2, 3, 4, 97, 1369, 1763,
    4294967291ull,                      // largest 32-bit prime
    18446744073709551557ull,            // largest 64-bit prime
    18446744073709551615ull,            // 2^64 - 1
    9223372036854775808ull,             // 2^63
    18446744030759878681ull,            // 4294967291^2
    18446743979220271189ull,            // 4294967291 * 4294967279
    4611686014132420609ull,             // (2^31 - 1)^2
    9223372036854775807ull,             // 2^63 - 1
    6917529027641081853ull,             // 3 * (2^61 - 1)
    614889782588491410ull,              // the first fifteen primes
    6582952005840035281ull,             // 37^12
    550329031716248441ull,              // 41^11
    9223253290108583207ull,             // 2097143^3
    1000047000495001089ull,             // 1000003 * 1000033 * 1000011
    1000036000099ull,                   // 1000003 * 1000033
    561, 41041, 825265, 321197185, 5394826801ull, 232250619601ull, 9746347772161ull,
    1436697831295441ull, 60977817398996785ull, 7156857700403137441ull,  // Carmichael numbers
    2047, 3215031751ull, 3825123056546413051ull,                        // strong pseudoprimes
    4759123141ull, 1122004669633ull, 341550071728321ull,
};

// GNU factor's (coreutils) prime factors of each number, ascending.
std::map<uint64_t, std::vector<uint64_t>> gnu_factor(const std::vector<uint64_t>& numbers) {
  support::Command factor{{"factor"}};
  for (const uint64_t n : numbers) factor.argv.push_back(std::to_string(n));
  std::map<uint64_t, std::vector<uint64_t>> answers;
  std::istringstream lines(support::run(factor).out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    uint64_t n = 0;
    char colon = 0;
    in >> n >> colon;
    std::vector<uint64_t> factors;
    for (uint64_t f; in >> f;) factors.push_back(f);
    answers[n] = factors;
  }
  return answers;
}

TEST(Primality, AgreesWithGnuFactorOnHardNumbers) {
  const std::vector<uint64_t> numbers(std::begin(hard_numbers), std::end(hard_numbers));
  const auto expected = gnu_factor(numbers);
  ASSERT_EQ(expected.size(), numbers.size()) << "GNU factor (coreutils) did not answer for every number";
  for (const uint64_t n : numbers) EXPECT_EQ(is_prime(n), expected.at(n).size() == 1) << n;
}

// Every number the stream takes comes back once with a proper divisor; where
// GNU factor finds exactly two primes, the divisor and its cofactor are they.
std::vector<uint64_t> stream_numbers() {
  std::vector<uint64_t> numbers;
  for (const uint64_t n : hard_numbers)
    if (n % 2 == 1 && n > 1 && !is_prime(n) && n % 37 != 0) numbers.push_back(n);  // no tiny prime powers
  for (uint64_t index = 0; index < 40; ++index) numbers.push_back(workload_semiprime(index).n);
  return numbers;
}

TEST(FactorStream, FindsEachNumbersFactorsAsGnuFactorDoes) {
  struct Case {
    const char* name;
    std::vector<uint64_t> numbers;
  };
  const std::vector<uint64_t> all = stream_numbers();
  const Case cases[] = {
      {"hard numbers and the workload", all},
      {"fewer numbers than lanes", {all.begin(), all.begin() + 2}},
      {"one number", {workload_semiprime(7).n}},
      {"none", {}},
  };
  const auto expected = gnu_factor(all);
  ASSERT_EQ(expected.size(), all.size()) << "GNU factor (coreutils) did not answer for every number";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t next = 0;
    long blocks = 0;
    std::multiset<uint64_t> factored;
    factor_stream([&](uint64_t& n) { return next < c.numbers.size() ? (n = c.numbers[next++], true) : false; },
                  [&](uint64_t n, uint64_t divisor) {
                    factored.insert(n);
                    ASSERT_GT(divisor, 1u) << n;
                    ASSERT_LT(divisor, n);
                    EXPECT_EQ(n % divisor, 0u) << n << " / " << divisor;
                    const std::vector<uint64_t>& primes = expected.at(n);
                    if (primes.size() == 2) {
                      EXPECT_EQ(std::min(divisor, n / divisor), primes[0]) << n;
                      EXPECT_EQ(std::max(divisor, n / divisor), primes[1]) << n;
                    }
                  },
                  [&] { return ++blocks < 10000000; });
    EXPECT_EQ(factored, std::multiset<uint64_t>(c.numbers.begin(), c.numbers.end()));
  }
}

TEST(FactorStream, StopsAtOnceWhenToldTo) {
  int taken = 0;
  int found = 0;
  const auto next = [&](uint64_t& n) {
    n = workload_semiprime(taken++).n;
    return true;
  };
  factor_stream(next, [&](uint64_t, uint64_t) { ++found; }, [] { return false; });
  EXPECT_EQ(taken, static_cast<int>(lanes_per_thread));
  EXPECT_EQ(found, 0);
}

}  // namespace
