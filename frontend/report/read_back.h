#pragma once
#include <string>

#include "frontend/report/log_reader.h"
#include "frontend/state/state.h"

namespace report {

// Fills L1, L1PRODUCT, L2, L3, L4 and L01 to L09 from the log's lines by
// position, whichever probe wrote them. A log that ends after its thirteenth
// line gives L09 "L3 cache: NONE"; an empty log changes nothing. Reads past the
// end, and a log that cannot be opened, are reported and skipped.
void read_back_probe(state::State& s, const std::string& path, const FailureSink& report);

// Leaves `line` holding the log's last line as the reader returns it (so one or
// two bytes after the last line feed do not count); an empty log leaves it as
// it was.
void read_last_line(std::string& line, const std::string& path, const FailureSink& report);

}  // namespace report
