#include "number_text.h"

#include <cstring>

namespace {

constexpr int field_end = 26;  // index of the grouped members' zero byte

char digit_char(uint64_t d) { return static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10)); }

// Fills positions field_end-1 down to 0 with the lowest digits of `value`,
// a "," after every `group` digit places. The digits come straight from the
// value rather than from its plain text: in a radix below 10 that text can be
// longer than the field, and filling the field over it would overwrite digits
// not yet read. Once the value is used up its digits are zeros: the padding.
void fill_zero_field(uint64_t value, char* buffer, uint32_t radix, int group) {
  buffer[field_end] = '\0';
  int pos = field_end - 1;
  for (int places = 1; pos >= 0; ++places) {
    buffer[pos--] = digit_char(value % radix);
    value /= radix;
    if (places % group == 0 && pos >= 0) buffer[pos--] = ',';
  }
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
  x64toaVUNO(value, buffer, radix, 0);
  int next_digit = static_cast<int>(std::strlen(buffer)) - 1;
  buffer[field_end] = '\0';
  int pos = field_end;
  int copied = 0;
  while (next_digit >= 0) {
    buffer[--pos] = buffer[next_digit--];
    if (++copied % 3 == 0 && next_digit >= 0) buffer[--pos] = ',';
  }
  return buffer + pos;
}

char* _ui64toaVUNOzerocomma(uint64_t value, char* buffer, uint32_t radix) {
  fill_zero_field(value, buffer, radix, 3);
  return buffer;
}

char* _ui64toaVUNOzerocomma4(uint64_t value, char* buffer, uint32_t radix) {
  fill_zero_field(value, buffer, radix, 4);
  return buffer;
}

}  // namespace ostravel
