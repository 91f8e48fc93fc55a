/*
 * Turns a byte need beyond the memory available into a message in whole MiB.
 */
#include "frontend/picture/memory_need.h"

namespace picture {
namespace {

constexpr uint64_t mib = uint64_t(1) << 20;

std::string grouped(uint64_t v) {
  std::string digits = std::to_string(v);
  // Commas go in from the right: 1234567 becomes 1,234,567.
  for (size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  return digits;
}

}  // namespace

std::string memory_shortfall(uint64_t need, std::optional<uint64_t> available) {
  // Unknown memory counts as enough.
  if (!available || need <= *available) return "";
  return "needs " + grouped((need + mib - 1) / mib) + " MiB, more than the " + grouped(*available / mib) +
         " MiB available";
}

}  // namespace picture
