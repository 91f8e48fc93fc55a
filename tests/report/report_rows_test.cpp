/*
 * Checks the texts of report rows 0 to 13 through tables of input and expected output.
 * TABULATEDSTR pads a label out to column 25, and the two cut rules trim benchmark output lines.
 * report_row_text builds each row from the fields of a state::State.
 */
#include "frontend/report/report_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/report/result_cut.h"

namespace report {
namespace {

std::string blanks(size_t n) { return std::string(n, ' '); }

// The label runs through the first colon, with leading blanks (but not tabs) removed. It is padded
// to 25 characters, and its value loses leading blanks but keeps tabs and trailing blanks. A label
// of 25 or more characters gets no padding. Text with no colon is moved to start at column 25.
TEST(Tabulated, LabelPaddedToColumn26) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"L3 cache: NONE", "L3 cache:" + blanks(16) + "NONE"},
      {"RAM Type/Manufacturer: /", "RAM Type/Manufacturer:" + blanks(3) + "/"},
      {"Machine ", blanks(25) + "Machine "},
      {"", blanks(25)},
      {"   leading:   value  ", "leading:" + blanks(17) + "value  "},
      {"no colon at all", blanks(25) + "no colon at all"},
      {"   no colon", blanks(25) + "no colon"},
      {"Configured Memory Speed: 4800 MT/s", "Configured Memory Speed:" + blanks(1) + "4800 MT/s"},
      {"Configured Memory Speed : x", "Configured Memory Speed :x"},
      {"A label far longer than 25 chars: v", "A label far longer than 25 chars:v"},
      {"Time: 12:30:45", "Time:" + blanks(20) + "12:30:45"},
      {":", ":" + blanks(24)},
      {"x:", "x:" + blanks(23)},
      {"\tTab: v", "\tTab:" + blanks(20) + "v"},
      {"Tab:\tv", "Tab:" + blanks(21) + "\tv"},
  };
  // The input is printed in quotes so that leading and trailing blanks show in a failure.
  for (const Case& c : cases) EXPECT_EQ(TABULATEDSTR(c.in), c.out) << '"' << c.in << '"';
}

// The cases pin one case-sensitive rule: the text before "observed" (nothing if absent) is joined
// to the text from "bandwidth" on (all of it if absent). For example, "RAM observed memory
// bandwidth: 23456 MB/s" gives "RAM " plus "bandwidth: 23456 MB/s".
TEST(CutRules, BandwidthLine) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"RAM observed memory bandwidth: 23456 MB/s", "RAM bandwidth: 23456 MB/s"},
      {"observed bandwidth 5", "bandwidth 5"},
      {"no markers at all", "no markers at all"},
      {"peak bandwidth 5", "bandwidth 5"},
      {"RAM observed 5", "RAM RAM observed 5"},
      {"bandwidth before observed", "bandwidth before bandwidth before observed"},
      {"Observed Bandwidth 5", "Observed Bandwidth 5"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cut_bandwidth_line(c.in), c.out) << c.in;
}

// Keeps everything after the first colon, its leading blank included. A line with no colon is kept
// whole.
TEST(CutRules, FactorizationLine) {
  EXPECT_EQ(cut_factorization_line("Factorizations per second: 987654"), " 987654");
  EXPECT_EQ(cut_factorization_line("a: b: c"), " b: c");
  EXPECT_EQ(cut_factorization_line("987654"), "987654");
  EXPECT_EQ(cut_factorization_line("x:"), "");
  EXPECT_EQ(cut_factorization_line(""), "");
}

// Collects the texts of rows 0 to 13 for one state, in row order.
std::vector<std::string> rows(const state::State& s) {
  std::vector<std::string> v;
  for (int r = 0; r <= 13; ++r) v.push_back(report_row_text(r, s));
  return v;
}

// Only L2L3 is set, and the expected rows are the same as empty_machine_rows in the report oracle.
TEST(ReportRows, AllVariablesEmpty) {
  state::State s;
  s.L2L3 = "RAM Type/Manufacturer: ";
  const std::vector<std::string> expected = {
      "Quorvist - reporting BANDWIDTH-n-INTEGER PROWESS of CPU",
      blanks(25) + "Machine ",
      blanks(25) + "Machine ",
      "RAM Type/Manufacturer:" + blanks(3) + "/",
      blanks(25),
      blanks(25) + "CPU ",
      blanks(25), blanks(25), blanks(25), blanks(25), blanks(25), blanks(25), blanks(25), blanks(25),
  };
  EXPECT_EQ(rows(s), expected);
}

// The machine values lose everything through their first colon, along with the blanks and tabs
// around it, and follow a fixed label; row 5 puts "CPU " before its line. L01 to L09 keep their
// own labels and are re-padded to column 25 whatever spacing they arrived with.
TEST(ReportRows, RealisticVariables) {
  state::State s;
  s.L1 = "\tFamily: ThinkPad X1";
  s.L1PRODUCT = "\tProduct Name: 20XW0055GE";
  s.L2 = "Type: DDR4";  // already cut from "\tType: DDR4"
  s.L3 = "Manufacturer: Samsung";
  s.L2L3 = "RAM Type/Manufacturer: ";
  s.L4 = "\tConfigured Memory Speed: 3200 MT/s";
  s.L01 = "Model name:                      11th Gen Intel(R) Core(TM) i7-1165G7 @ 2.80GHz";
  s.L02 = "Thread(s) per core:              2";
  s.L03 = "Core(s) per socket:              4";
  s.L04 = "Socket(s):                       1";
  s.L05 = "CPU max MHz:                     4700.0000";
  s.L06 = "L1d cache:                       192 KiB (4 instances)";
  s.L07 = "L1i cache:                       128 KiB (4 instances)";
  s.L08 = "L2 cache:                        5 MiB (4 instances)";
  s.L09 = "L3 cache: NONE";
  const std::vector<std::string> expected = {
      "Quorvist - reporting BANDWIDTH-n-INTEGER PROWESS of CPU",
      "Machine Product Name:    20XW0055GE",
      "Machine Family:          ThinkPad X1",
      "RAM Type/Manufacturer:   DDR4/Samsung",
      "Configured Memory Speed: 3200 MT/s",
      "CPU Model name:          11th Gen Intel(R) Core(TM) i7-1165G7 @ 2.80GHz",
      "Thread(s) per core:      2",
      "Core(s) per socket:      4",
      "Socket(s):               1",
      "CPU max MHz:             4700.0000",
      "L1d cache:               192 KiB (4 instances)",
      "L1i cache:               128 KiB (4 instances)",
      "L2 cache:                5 MiB (4 instances)",
      "L3 cache:                NONE",
  };
  EXPECT_EQ(rows(s), expected);
}

// L2 has no colon, so only its leading blanks go. L3 is split at its first colon only, so ":
// Korea" stays in the value.
TEST(ReportRows, MemoryValuesSplitAtTheirFirstColonOnly) {
  state::State s;
  s.L2 = "  DDR5";
  s.L3 = "Manufacturer: Hynix: Korea";
  s.L2L3 = "RAM Type/Manufacturer: ";
  EXPECT_EQ(report_row_text(3, s), "RAM Type/Manufacturer:   DDR5/Hynix: Korea");
}

}  // namespace
}  // namespace report
