#pragma once
#include <cstdint>
#include <string>

// Decimal digits with a comma between groups of three: 21530 -> "21,530".
std::string grouped(uint64_t value);
