#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// A number whose factors failed the check, and what was found for it.
struct WrongFactorization {
  uint64_t n = 0;
  uint64_t divisor = 0;
};

struct FactorRunResult {
  size_t threads = 0;
  uint64_t factored = 0;  // numbers factored and checked
  double seconds = 0;     // from the first thread's start to the last one's end
  bool pinned = true;     // every thread on its own processor
  std::vector<WrongFactorization> wrong;
};

// True when divisor splits n into two primes: the check every result passes.
bool splits_into_two_primes(uint64_t n, uint64_t divisor);

// One thread per processor, each pinned to it and factoring its own share of
// the workload (thread t takes the numbers t, t + T, t + 2T, ...), for at
// most `seconds`. `sample` is called from the calling thread every
// `sample_seconds` before the end with the seconds so far and the numbers
// factored so far; it returns whether to go on, so that it can end the run
// on a sample's boundary. A wrong result stops the run early. Throws
// std::system_error when a thread cannot be started.
FactorRunResult run_factorization(double seconds, double sample_seconds, const std::vector<int>& processors,
                                  const std::function<bool(double, uint64_t)>& sample);
