/*
 * Trims the benchmarks' last log lines to the part the report prints after each progress text.
 */
#include "frontend/report/result_cut.h"

namespace report {

std::string cut_bandwidth_line(const std::string& line) {
  const size_t observed = line.find("observed");
  const size_t bandwidth = line.find("bandwidth");
  const std::string head = observed == std::string::npos ? std::string() : line.substr(0, observed);
  const std::string tail = bandwidth == std::string::npos ? line : line.substr(bandwidth);
  return head + tail;
}

std::string cut_factorization_line(const std::string& line) {
  const size_t colon = line.find(':');
  // Example: "Result: 123" keeps " 123" with its leading space, which the report needs to separate
  // the number from its progress text.
  return colon == std::string::npos ? line : line.substr(colon + 1);
}

}  // namespace report
