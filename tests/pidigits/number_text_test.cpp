/*
 * Tests one table of number-to-text conversions from ostravel, each case run as its own
 * parameterized test. Every case hands its function a 32-byte buffer filled with '#', then checks
 * three things: the returned text, where that text starts in the buffer, and that no byte past the
 * region the conversion owns has changed. Plain conversions write from index 0. Grouped and
 * zero-filled ones write inside a fixed 27-byte frame.
 */
#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "pidigits/number_text.h"

namespace {

using namespace ostravel;

// Larger than the 27-byte frame, so that a stray write past index 26 lands in bytes the test can
// inspect.
constexpr int buffer_size = 32;
// Any byte still holding this after a conversion was not written by it.
constexpr char untouched = '#';

struct NumberTextCase {
  const char* what;
  // Members that return nothing are wrapped to return the buffer itself, so every case reads its
  // text the same way.
  std::function<const char*(char*)> convert;  // returns where the text starts
  const char* text;
  // For grouped members the text is right-aligned so that its zero byte sits at index 26. For
  // example, "1,234,567" has 9 characters and starts at 17, since 17 + 9 = 26; "0" starts at 25.
  int offset;       // index of the text's first character in the buffer
  // Decides how many leading bytes the check at the end of the test lets the conversion touch.
  bool fixed_frame;  // grouped members own indices 0-26; plain ones only their text
};

// The "flag on positive" case expects the value to be negated as unsigned before the minus sign is
// written: 2^64 - 1234 = 18446744073709550382.
const NumberTextCase cases[] = {
    {"plain zero", [](char* b) { return _ui64toaVUNO(0, b, 10); }, "0", 0, false},
    {"plain", [](char* b) { return _ui64toaVUNO(1234567, b, 10); }, "1234567", 0, false},
    {"plain max", [](char* b) { return _ui64toaVUNO(UINT64_MAX, b, 10); }, "18446744073709551615", 0, false},
    {"plain radix 36", [](char* b) { return _ui64toaVUNO(35, b, 36); }, "z", 0, false},
    {"signed negative", [](char* b) { return _i64toaVUNO(-1234, b, 10); }, "-1234", 0, false},
    {"signed min", [](char* b) { return _i64toaVUNO(INT64_MIN, b, 10); }, "-9223372036854775808", 0, false},
    {"signed radix 16 is unsigned", [](char* b) { return _i64toaVUNO(-1234, b, 16); }, "fffffffffffffb2e", 0, false},
    {"signed radix 16", [](char* b) { return _i64toaVUNO(255, b, 16); }, "ff", 0, false},
    {"flag negates", [](char* b) { x64toaVUNO(static_cast<uint64_t>(-1234), b, 10, 1); return b; }, "-1234", 0, false},
    {"flag clear radix 2", [](char* b) { x64toaVUNO(255, b, 2, 0); return b; }, "11111111", 0, false},
    {"flag on positive", [](char* b) { x64toaVUNO(1234, b, 10, 1); return b; }, "-18446744073709550382", 0, false},
    {"grouped zero", [](char* b) { return _ui64toaVUNOcomma(0, b, 10); }, "0", 25, true},
    {"grouped one group", [](char* b) { return _ui64toaVUNOcomma(999, b, 10); }, "999", 23, true},
    {"grouped first comma", [](char* b) { return _ui64toaVUNOcomma(1000, b, 10); }, "1,000", 21, true},
    {"grouped", [](char* b) { return _ui64toaVUNOcomma(1234567, b, 10); }, "1,234,567", 17, true},
    {"grouped radix 16", [](char* b) { return _ui64toaVUNOcomma(255, b, 16); }, "ff", 24, true},
    {"grouped radix 2", [](char* b) { return _ui64toaVUNOcomma(255, b, 2); }, "11,111,111", 16, true},
    {"grouped max fills the field", [](char* b) { return _ui64toaVUNOcomma(UINT64_MAX, b, 10); }, "18,446,744,073,709,551,615", 0, true},
    // Grouped texts longer than the field (radix below 10): the lowest digits,
    // grouped, from index 0, and nothing written outside indices 0-26.
    {"grouped 21 digits radix 9", [](char* b) { return _ui64toaVUNOcomma(UINT64_MAX, b, 9); }, "45,808,576,354,216,723,756", 0, true},
    {"grouped 20 digits radix 2 fill the field", [](char* b) { return _ui64toaVUNOcomma(0xFFFFF, b, 2); }, "11,111,111,111,111,111,111", 0, true},
    {"grouped 21 digits radix 2", [](char* b) { return _ui64toaVUNOcomma(1234567, b, 2); }, "00,101,101,011,010,000,111", 0, true},
    {"grouped 22 digits radix 8", [](char* b) { return _ui64toaVUNOcomma(UINT64_MAX, b, 8); }, "77,777,777,777,777,777,777", 0, true},
    {"grouped 41 digits radix 3", [](char* b) { return _ui64toaVUNOcomma(UINT64_MAX, b, 3); }, "11,020,120,210,210,211,220", 0, true},
    {"grouped 64 digits radix 2", [](char* b) { return _ui64toaVUNOcomma(0xAAAAAAAAAAAAAAAA, b, 2); }, "10,101,010,101,010,101,010", 0, true},
    {"grouped max radix 2", [](char* b) { return _ui64toaVUNOcomma(UINT64_MAX, b, 2); }, "11,111,111,111,111,111,111", 0, true},
    {"field zero", [](char* b) { return _ui64toaVUNOzerocomma(0, b, 10); }, "00,000,000,000,000,000,000", 0, true},
    {"field", [](char* b) { return _ui64toaVUNOzerocomma(1234, b, 10); }, "00,000,000,000,000,001,234", 0, true},
    {"field max", [](char* b) { return _ui64toaVUNOzerocomma(UINT64_MAX, b, 10); }, "18,446,744,073,709,551,615", 0, true},
    {"field of four", [](char* b) { return _ui64toaVUNOzerocomma4(1234, b, 10); }, "0,0000,0000,0000,0000,1234", 0, true},
    {"field of four, two groups", [](char* b) { return _ui64toaVUNOzerocomma4(1234567, b, 10); }, "0,0000,0000,0000,0123,4567", 0, true},
    {"field of four max", [](char* b) { return _ui64toaVUNOzerocomma4(UINT64_MAX, b, 10); }, "0,1844,6744,0737,0955,1615", 0, true},
    // More digits than places (radix below 10): the lowest digits, grouped,
    // and nothing written past the field's zero byte.
    {"field 21 digits radix 9", [](char* b) { return _ui64toaVUNOzerocomma(UINT64_MAX, b, 9); }, "45,808,576,354,216,723,756", 0, true},
    {"field 22 digits radix 8", [](char* b) { return _ui64toaVUNOzerocomma(UINT64_MAX, b, 8); }, "77,777,777,777,777,777,777", 0, true},
    {"field 21 digits radix 2", [](char* b) { return _ui64toaVUNOzerocomma(1234567, b, 2); }, "00,101,101,011,010,000,111", 0, true},
    {"field 31 digits radix 2", [](char* b) { return _ui64toaVUNOzerocomma(0x5F3759DF, b, 2); }, "01,110,101,100,111,011,111", 0, true},
    {"field 41 digits radix 3", [](char* b) { return _ui64toaVUNOzerocomma(UINT64_MAX, b, 3); }, "11,020,120,210,210,211,220", 0, true},
    {"field 64 digits radix 2", [](char* b) { return _ui64toaVUNOzerocomma(0xAAAAAAAAAAAAAAAA, b, 2); }, "10,101,010,101,010,101,010", 0, true},
    {"field of four 21 digits fill it", [](char* b) { return _ui64toaVUNOzerocomma4(UINT64_MAX, b, 9); }, "1,4580,8576,3542,1672,3756", 0, true},
    {"field of four 22 digits radix 8", [](char* b) { return _ui64toaVUNOzerocomma4(UINT64_MAX, b, 8); }, "7,7777,7777,7777,7777,7777", 0, true},
    {"field of four 31 digits radix 2", [](char* b) { return _ui64toaVUNOzerocomma4(0x5F3759DF, b, 2); }, "1,0111,0101,1001,1101,1111", 0, true},
    {"field of four 64 digits radix 2", [](char* b) { return _ui64toaVUNOzerocomma4(0xAAAAAAAAAAAAAAAA, b, 2); }, "0,1010,1010,1010,1010,1010", 0, true},
};

// Found by googletest through argument-dependent lookup, so a failing case prints by its
// description instead of as raw bytes.
void PrintTo(const NumberTextCase& c, std::ostream* os) { *os << c.what; }

class NumberText : public testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberText, WritesTextWithinItsBufferContract) {
  const NumberTextCase& c = GetParam();
  char buffer[buffer_size];
  // Fills the buffer first, so that any write the conversion makes shows up as a changed byte.
  std::memset(buffer, untouched, sizeof buffer);

  const char* text = c.convert(buffer);

  EXPECT_STREQ(text, c.text);
  // Also catches a conversion that writes the right text but at the wrong place in the buffer.
  EXPECT_EQ(text - buffer, c.offset);
  // A plain text owns its characters plus the zero byte; "1234567" owns indices 0-7. The frame is
  // owned whole, even when the text written into it is shorter.
  const int owned = c.fixed_frame ? 27 : static_cast<int>(std::strlen(buffer)) + 1;
  // The byte index in the message points to the first place a write spilled over.
  for (int i = owned; i < buffer_size; ++i) EXPECT_EQ(buffer[i], untouched) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberText, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<NumberTextCase>& info) {
                           std::string name;
                           // Test names may contain only letters, digits and underscores, so every
                           // other character becomes '_'. For example, "field of four, two groups"
                           // becomes "field_of_four__two_groups". The descriptions must stay
                           // distinct after this change, or the suite gets duplicate names.
                           for (const char* p = info.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

}  // namespace
