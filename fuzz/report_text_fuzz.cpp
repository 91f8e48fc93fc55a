// Any bytes as a report line: TABULATEDSTR and the two cut rules for the
// benchmarks' result lines, against the rules written out character by
// character with positions counted from 1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/report/report_rows.h"
#include "frontend/report/result_cut.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// Position of the first occurrence of `what`, counted from 1; 0 when absent.
size_t position_of(const std::string& s, const std::string& what) {
  for (size_t i = 0; i + what.size() <= s.size(); ++i)
    if (s.compare(i, what.size(), what) == 0) return i + 1;
  return 0;
}

std::string drop_leading_spaces(std::string s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

std::string tabulated(const std::string& s) {
  const size_t k = position_of(s, ":");
  const std::string head = drop_leading_spaces(s.substr(0, k));
  const std::string value = drop_leading_spaces(s.substr(k));
  std::string out = head;
  for (size_t n = head.size(); n < 25; ++n) out += ' ';
  return out + value;
}

std::string bandwidth_cut(const std::string& L) {
  const size_t o = position_of(L, "observed");
  const size_t b = position_of(L, "bandwidth");
  const std::string first = o <= 1 ? "" : L.substr(0, o - 1);
  return first + (b == 0 ? L : L.substr(b - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string s(reinterpret_cast<const char*>(data), size);
  check(report::TABULATEDSTR(s) == tabulated(s));
  check(report::cut_bandwidth_line(s) == bandwidth_cut(s));
  const size_t colon = position_of(s, ":");
  check(report::cut_factorization_line(s) == (colon == 0 ? s : s.substr(colon)));
  check(report::value_of(s) == drop_leading_spaces(colon == 0 ? s : s.substr(colon)));
  check(report::from_second(s) == (s.empty() ? s : s.substr(1)));
  return 0;
}
