#pragma once
#include <cstdint>

// 64-bit integers as text in a caller-owned buffer. Radix 2 to 36, digits
// "0"-"9" then "a"-"z". The plain and signed members write the plain digit
// string and its zero byte from index 0, so the buffer must hold that (21 bytes
// for any value in radix 10, 65 in radix 2). The grouped members use a
// 26-character field at indices 0-25 with a zero byte at index 26, write
// nothing else, and so need 27 bytes in any radix. Nothing is allocated, nothing
// is checked: a bad radix or size is the caller's fault.
//
// In a namespace because a global name with a leading underscore and a
// lower-case letter is reserved to the implementation.
namespace ostravel {

// The digits of `value`; with `negative` non-zero, "-" and the digits of -value.
void x64toaVUNO(uint64_t value, char* buffer, uint32_t radix, int32_t negative);

// "-" and the magnitude only for a negative value in radix 10; otherwise the
// bit pattern read as unsigned. Returns `buffer`.
char* _i64toaVUNO(int64_t value, char* buffer, uint32_t radix);

// The digits of `value` from index 0. Returns `buffer`.
char* _ui64toaVUNO(uint64_t value, char* buffer, uint32_t radix);

// The digits with "," before every group of three from the right, ending at
// index 25. Returns a pointer to the first character of that text; the bytes
// in front of it are left-overs. A grouped text longer than the field (more
// than 20 digits, in a radix below 10) keeps its lowest digits, from index 0,
// as the zero-padded fields do.
char* _ui64toaVUNOcomma(uint64_t value, char* buffer, uint32_t radix);

// A fixed 26-character field: the lowest 20 digits, zero-padded, "," after
// every three places from the right ("00,000,...,001,234"). Writes indices
// 0-26 only, whatever the radix. Returns `buffer`.
char* _ui64toaVUNOzerocomma(uint64_t value, char* buffer, uint32_t radix);

// A fixed 26-character field: the lowest 21 digits, zero-padded, "," after
// every four places from the right ("0,0000,...,1234"). Writes indices 0-26
// only, whatever the radix. Returns `buffer`.
char* _ui64toaVUNOzerocomma4(uint64_t value, char* buffer, uint32_t radix);

}  // namespace ostravel
