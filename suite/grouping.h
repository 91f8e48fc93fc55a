#pragma once
#include <cstdint>
#include <string>

// Decimal digits with a comma between groups of three: 21530 -> "21,530",
// -1234 -> "-1,234".
std::string grouped(int64_t value);

// `value` rounded to `decimals` places, its whole part grouped:
// (21530.46, 1) -> "21,530.5". A value that rounds to zero is "0", never "-0".
std::string grouped(double value, int decimals);

// The step between labels of an axis over `span`: 1, 2, 2.5 or 5 times a
// power of ten, the smallest that gives at most `most_steps` steps.
double nice_step(double span, int most_steps);

// The decimal places a label needs so that labels `step` apart differ.
int step_decimals(double step);
