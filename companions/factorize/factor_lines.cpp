#include "factor_lines.h"

#include <cmath>
#include <cstdlib>

#include "grouping.h"

std::string factorization_result_line(size_t threads, uint64_t factored, double seconds) {
  const double rate = seconds > 0 ? static_cast<double>(factored) / seconds : 0;
  return "Factorizations per second, " + grouped(threads) + (threads == 1 ? " thread: " : " threads: ") +
         grouped(static_cast<uint64_t>(std::llround(rate)));
}

std::string factorization_failure_line(const std::string& reason) {
  return "Factorization failed: " + reason + ", no";
}

double parse_factor_seconds(const char* text) {
  // Plain decimals only: strtod alone would also take "1e1", "0x10" and "inf".
  int digits = 0;
  int dots = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c >= '0' && *c <= '9') ++digits;
    else if (*c == '.') ++dots;
    else return -1;
  }
  if (digits == 0 || dots > 1) return -1;
  const double seconds = std::strtod(text, nullptr);
  return seconds >= 0.01 && seconds <= 60 ? seconds : -1;
}
