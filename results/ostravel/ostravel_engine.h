#pragma once
#include <optional>
#include <string>

// The engine `program` (an Ostravel) runs on this processor, as its
// "--engine" answers: "avx512", "avx2", "sse2", "portable", or "reference"
// for a build on the plain loop. Nothing when it gives no such answer within
// two seconds: an older Ostravel refuses the option, and what is not an
// Ostravel is not believed.
std::optional<std::string> ostravel_engine(const std::string& program);
