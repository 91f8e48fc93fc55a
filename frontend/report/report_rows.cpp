/*
 * Composes each machine-report row's text from the probe variables. It adds fixed prefixes and
 * drops the one-character indentation of dmidecode lines. Each result is laid out in two columns,
 * with labels padded to 25 characters.
 */
#include "frontend/report/report_rows.h"

namespace report {
namespace {

std::string without_leading_blanks(const std::string& x) {
  const size_t first = x.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : x.substr(first);
}

}  // namespace

std::string TABULATEDSTR(const std::string& s) {
  const size_t colon = s.find(':');
  // Without a colon k is 0, so head is empty and the whole text becomes the value behind 25
  // blanks.
  const size_t k = colon == std::string::npos ? 0 : colon + 1;
  const std::string head = without_leading_blanks(s.substr(0, k));
  const std::string value = without_leading_blanks(s.substr(k));
  const size_t label_width = 25;
  // Example: "Socket(s):    1" gives the 10-character head "Socket(s):", 15 blanks, then "1"; a
  // label of 25 characters or more gets no padding.
  const size_t padding = head.size() < label_width ? label_width - head.size() : 0;
  return head + std::string(padding, ' ') + value;
}

std::string from_second(const std::string& x) { return x.empty() ? x : x.substr(1); }

std::string value_of(const std::string& x) {
  const size_t colon = x.find(':');
  return without_leading_blanks(colon == std::string::npos ? x : x.substr(colon + 1));
}

std::string report_row_text(int row, const state::State& s) {
  switch (row) {
    case 0: return "Quorvist - reporting BANDWIDTH-n-INTEGER PROWESS of CPU";
    // "Machine " goes before the indented line, so row 1's label reads like "Machine Product
    // Name:".
    case 1: return TABULATEDSTR("Machine " + from_second(s.L1PRODUCT));
    case 2: return TABULATEDSTR("Machine " + from_second(s.L1));
    // value_of drops the labels of L2 and L3, so row 3 reads "RAM Type/Manufacturer:" followed by
    // "type/maker".
    case 3: return TABULATEDSTR(s.L2L3 + value_of(s.L2) + "/" + value_of(s.L3));
    case 4: return TABULATEDSTR(from_second(s.L4));
    case 5: return TABULATEDSTR("CPU " + s.L01);
    case 6: return TABULATEDSTR(s.L02);
    case 7: return TABULATEDSTR(s.L03);
    case 8: return TABULATEDSTR(s.L04);
    case 9: return TABULATEDSTR(s.L05);
    case 10: return TABULATEDSTR(s.L06);
    case 11: return TABULATEDSTR(s.L07);
    case 12: return TABULATEDSTR(s.L08);
    case 13: return TABULATEDSTR(s.L09);
    default: return "";
  }
}

}  // namespace report
