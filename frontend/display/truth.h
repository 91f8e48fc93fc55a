#pragma once
#include <cstdint>

namespace display {

// The services' truth values: -1 for true, 0 for false.
inline int32_t truth(bool b) { return b ? -1 : 0; }

}  // namespace display
