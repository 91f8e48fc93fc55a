#include "factor_lines.h"

#include <cerrno>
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
  if ((*text < '0' || *text > '9') && *text != '.') return -1;
  errno = 0;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  if (errno != 0 || *end != '\0' || !(seconds >= 0.01 && seconds <= 60)) return -1;
  return seconds;
}
