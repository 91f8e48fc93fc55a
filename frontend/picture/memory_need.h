#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace picture {

// "needs N MiB, more than the M MiB available" when `need` bytes are more
// than `available`, the need rounded up and the memory available down, both
// grouped by thousands; "" when they fit or the memory available is unknown.
std::string memory_shortfall(uint64_t need, std::optional<uint64_t> available);

}  // namespace picture
