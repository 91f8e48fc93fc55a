/*
 * Formats a float as a fixed-width, comma-grouped, zero-filled field for the status overlay.
 */
#include "frontend/viewer/number_field.h"

#include <algorithm>
#include <charconv>

namespace viewer {
namespace {

const std::string grouping_template = "000,000,000,000,000";

// Plain decimal text: a whole number shows its digits only, never an exponent.
std::string decimal_text(float x) {
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  return std::string(buf, result.ptr);
}

}  // namespace

std::string ADDCOMMASPADDEDLEN(const state::State& s, float x) {
  std::string t = decimal_text(x);

  if (t.size() > 3) {
    // Blanks in front make the groups of three count from the right: "1234" becomes "  1234", is
    // grouped to "  1,234", then trimmed to "1,234".
    if (t.size() % 3 != 0) t.insert(0, 3 - t.size() % 3, ' ');
    std::string grouped;
    for (size_t i = 0; i < t.size(); i += 3) {
      if (i > 0) grouped += ',';
      grouped += t.substr(i, 3);
    }
    t = grouped.substr(grouped.find_first_not_of(' '));
  }

  // The width is clamped to 0..19, the template's length, so the substr below never starts before
  // the template's beginning.
  int width = std::clamp(state::to_int(s.FIELDLINELENPNG), 0, int(grouping_template.size()));
  std::string f = grouping_template.substr(grouping_template.size() - size_t(width));
  // For the width 3, f is "000" and "1,234" is longer, so only its rightmost three characters
  // "234" are kept.
  if (t.size() < f.size())
    f.replace(f.size() - t.size(), t.size(), t);
  else
    f = t.substr(t.size() - f.size());
  return f;
}

}  // namespace viewer
