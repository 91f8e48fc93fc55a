#pragma once
#include <string>

#include "frontend/state/state.h"

namespace viewer {

// x as a field of FIELDLINELENPNG characters with digit grouping, zero-filled
// from the template "000,000,000,000,000": 1234 gives "01,234" for the width 6.
// Digits that do not fit fall out at the left.
std::string ADDCOMMASPADDEDLEN(const state::State& s, float x);

}  // namespace viewer
