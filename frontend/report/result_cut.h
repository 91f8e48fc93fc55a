#pragma once
#include <string>

namespace report {

// The bandwidth benchmark's last line loses "observed" and whatever stands
// between it and "bandwidth": the text before the first "observed" joined to
// the text from the first "bandwidth" on (case distinguished). Without
// "bandwidth" the whole line follows the text before "observed".
std::string cut_bandwidth_line(const std::string& line);

// The factorization benchmark's last line keeps its text after the first ":",
// or stays whole when it holds none.
std::string cut_factorization_line(const std::string& line);

}  // namespace report
