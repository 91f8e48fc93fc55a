#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "factorize.h"
#include "primality.h"
#include "rho_lanes.h"
#include "workload.h"

namespace {

// Numbers that break factorizers: squares and cubes of primes (rho's two
// walks meet modulo every factor at once), products of primes close together
// (Fermat-friendly, rho-hostile), the largest primes of 32 and 64 bits, runs
// of small factors, high powers, Carmichael numbers and strong pseudoprimes
// (which fool weak primality tests), and the 64-bit edges.
const uint64_t kHardNumbers[] = {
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
    561, 41041, 825265, 321197185, 5394826801ull, 232250619601ull, 9746347772161ull,
    1436697831295441ull, 60977817398996785ull, 7156857700403137441ull,  // Carmichael numbers
    2047, 3215031751ull, 3825123056546413051ull,                        // strong pseudoprimes
    4759123141ull, 1122004669633ull, 341550071728321ull,
};

std::map<uint64_t, std::vector<uint64_t>> gnu_factor(const std::vector<uint64_t>& numbers) {
  std::string command = "factor";
  for (const uint64_t n : numbers) command += " " + std::to_string(n);
  std::map<uint64_t, std::vector<uint64_t>> answers;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return answers;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::istringstream in(line);
    uint64_t n = 0;
    char colon = 0;
    in >> n >> colon;
    std::vector<uint64_t> factors;
    for (uint64_t f; in >> f;) factors.push_back(f);
    answers[n] = factors;
  }
  pclose(pipe);
  return answers;
}

TEST(Factorize, AgreesWithGnuFactorOnHardNumbers) {
  const std::vector<uint64_t> numbers(std::begin(kHardNumbers), std::end(kHardNumbers));
  const auto expected = gnu_factor(numbers);
  ASSERT_EQ(expected.size(), numbers.size()) << "GNU factor (coreutils) did not answer for every number";
  for (const uint64_t n : numbers) {
    EXPECT_EQ(factorize(n), expected.at(n)) << n;
    const std::vector<uint64_t>& factors = expected.at(n);
    EXPECT_EQ(is_prime(n), factors.size() == 1) << n;
  }
}

TEST(Factorize, AgreesWithGnuFactorOnTheWorkload) {
  std::vector<uint64_t> numbers;
  for (uint64_t index = 0; index < 40; ++index) numbers.push_back(workload_semiprime(index).n);
  const auto expected = gnu_factor(numbers);
  ASSERT_EQ(expected.size(), numbers.size());
  for (const uint64_t n : numbers) EXPECT_EQ(factorize(n), expected.at(n)) << n;
}

// Lanes share nothing: each must find a divisor of its own number whatever
// the others hold, including a square that makes rho start over.
TEST(RhoLanes, EachLaneFactorsItsOwnNumber) {
  const uint64_t numbers[] = {workload_semiprime(0).n, 1000036000099ull /* 1000003 * 1000033 */, 4294967291ull * 4294967291ull,
                              workload_semiprime(1).n, 1763};
  RhoLane lanes[5];
  uint64_t found[5] = {};
  for (size_t i = 0; i < 5; ++i) start_lane(lanes[i], numbers[i]);
  for (int rounds = 0; rounds < 100000; ++rounds) {
    advance_lanes(lanes, 5);
    bool all = true;
    for (size_t i = 0; i < 5; ++i) {
      if (found[i] == 0) found[i] = check_lane(lanes[i]);
      all = all && found[i] != 0;
    }
    if (all) break;
  }
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_GT(found[i], 1u) << numbers[i];
    EXPECT_LT(found[i], numbers[i]);
    if (found[i] > 1) {
      EXPECT_EQ(numbers[i] % found[i], 0u) << numbers[i];
    }
  }
}

}  // namespace
