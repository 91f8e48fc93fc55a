/*
 * Formats numbers with thousands commas and picks axis steps. nice_step rounds span / most_steps
 * up to 1, 2, 2.5 or 5 times a power of ten. step_decimals counts the places that labels at that
 * step need.
 */
#include "suite/grouping.h"

#include <cmath>
#include <cstdio>

std::string grouped(int64_t value) {
  // Through the unsigned type, so that the most negative value has a magnitude too.
  const uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  const std::string digits = std::to_string(magnitude);
  std::string text = value < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit whose count of remaining digits is a multiple of three:
    // "1234567" gets commas before indices 1 and 4, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string grouped(double value, int decimals) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(value));
  std::string digits = text;
  const size_t point = digits.find('.');
  const size_t whole = point == std::string::npos ? digits.size() : point;
  // Inserting from the right keeps the earlier offsets valid. Example: "1234567.5" has whole 7, so
  // the inserts land at 4 and then at 1.
  for (size_t at = whole; at > 3; at -= 3) digits.insert(at - 3, ",");
  // Example: -0.04 with one decimal prints "0.0", which holds only zeros and a point, so no minus
  // is added.
  const bool zero = digits.find_first_not_of("0.,") == std::string::npos;
  return (value < 0 && !zero ? "-" : "") + digits;
}

double nice_step(double span, int most_steps) {
  if (!(span > 0) || most_steps < 1) return 1;
  const double rough = span / most_steps;
  const double power = std::pow(10, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 2.5, 5.0})
    if (factor * power >= rough * (1 - 1e-9)) return factor * power;
  return 10 * power;
}

int step_decimals(double step) {
  int decimals = 0;
  // 2.5 times a power of ten needs one place more than its power.
  while (decimals < 15 && std::fabs(step * std::pow(10, decimals) - std::round(step * std::pow(10, decimals))) > 1e-6)
    ++decimals;
  return decimals;
}
