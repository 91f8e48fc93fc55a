#include "pidigits/number_text.h"

namespace {

constexpr int field_end = 26;  // index of the grouped members' zero byte

char digit_char(uint64_t d) { return static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10)); }

// Writes the lowest digits of `value` leftwards from position field_end-1, a
// "," after every `group` digit places, and returns the index of the first
// character. Zero-padded, the field is filled to position 0, with zeros once
// the value is used up; otherwise the text stops at the value's highest digit,
// or at position 0 if the field is full first. The digits come straight from
// the value rather than from its plain text: in a radix below 10 that text can
// be longer than the field, so filling the field over it would overwrite digits
// not yet read, and a grouped text longer than the field would run off its start.
int fill_field(uint64_t value, char* buffer, uint32_t radix, int group, bool zero_padded) {
  buffer[field_end] = '\0';
  int pos = field_end;
  for (int places = 1; pos > 0; ++places) {
    buffer[--pos] = digit_char(value % radix);
    value /= radix;
    if (value == 0 && !zero_padded) break;
    if (places % group == 0 && pos > 0) buffer[--pos] = ',';
  }
  return pos;
}

}  // namespace

namespace ostravel {

void x64toaVUNO(uint64_t value, char* buffer, uint32_t radix, int32_t negative) {
  char* p = buffer;
  if (negative) {
    *p++ = '-';
    value = 0 - value;
  }
  char* first_digit = p;
  uint64_t before;
  do {
    before = value;
    *p++ = digit_char(value % radix);
    value /= radix;
  } while (before >= radix);
  *p-- = '\0';
  while (first_digit < p) {
    char t = *first_digit;
    *first_digit++ = *p;
    *p-- = t;
  }
}

char* _i64toaVUNO(int64_t value, char* buffer, uint32_t radix) {
  x64toaVUNO(static_cast<uint64_t>(value), buffer, radix, radix == 10 && value < 0);
  return buffer;
}

char* _ui64toaVUNO(uint64_t value, char* buffer, uint32_t radix) {
  x64toaVUNO(value, buffer, radix, 0);
  return buffer;
}

char* _ui64toaVUNOcomma(uint64_t value, char* buffer, uint32_t radix) {
  return buffer + fill_field(value, buffer, radix, 3, false);
}

char* _ui64toaVUNOzerocomma(uint64_t value, char* buffer, uint32_t radix) {
  fill_field(value, buffer, radix, 3, true);
  return buffer;
}

char* _ui64toaVUNOzerocomma4(uint64_t value, char* buffer, uint32_t radix) {
  fill_field(value, buffer, radix, 4, true);
  return buffer;
}

}  // namespace ostravel
