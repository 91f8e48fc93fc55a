#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The last line. The front end keeps what follows its first ":" and puts
// " FPS" after it, e.g. "Factorizations per second, 2 threads: 12,345".
std::string factorization_result_line(size_t threads, uint64_t factored, double seconds);

// The last line when no figure can be given; `reason` holds no ":", e.g.
// "WRONG RESULT" gives a row ending "... WRONG RESULT, no FPS".
std::string factorization_failure_line(const std::string& reason);

// The optional argument: the seconds to factor for, a decimal number from
// 0.01 to 60. Returns a negative value for anything else.
double parse_factor_seconds(const char* text);
