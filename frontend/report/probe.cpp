/*
 * Runs each probe line through the display's shell in order, then reads the log back, passing
 * failures to the display.
 */
#include "frontend/report/probe.h"

#include "frontend/report/command_lines.h"
#include "frontend/report/read_back.h"

namespace report {

void run_probe(display::Display& d, state::State& s) {
  for (const std::string& line : probe_command_lines(s.PSPLIKE)) d.shell(line);
  read_back_probe(s, log_path(s.PSPLIKE), [&d](const std::string& m) { d.report_failure(m); });
}

}  // namespace report
