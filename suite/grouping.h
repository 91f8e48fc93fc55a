#pragma once
#include <cstdint>
#include <string>

// Decimal digits with a comma between groups of three: 21530 -> "21,530",
// -1234 -> "-1,234".
std::string grouped(int64_t value);
