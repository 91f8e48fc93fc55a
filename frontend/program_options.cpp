/*
 * Maps an exact command line to an option, and gives the version line with a newline.
 */
#include "frontend/program_options.h"

#include "suite/program_info.h"

namespace frontend {

ProgramOption program_option(const std::string& command_line, bool names_file) {
  // A command line that names a file is always a picture path, even when it spells an option.
  if (names_file) return ProgramOption::None;
  if (command_line == "--help" || command_line == "-h") return ProgramOption::Help;
  if (command_line == "--version") return ProgramOption::Version;
  if (command_line == "--mode") return ProgramOption::Mode;
  return ProgramOption::None;
}

std::string version_text() { return version_line("Quorvist") + "\n"; }

}  // namespace frontend
