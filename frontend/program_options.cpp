#include "frontend/program_options.h"

#include "suite/program_info.h"

ProgramOption program_option(const std::string& command_line,
                             const std::function<bool(const std::string&)>& names_file) {
  ProgramOption option = ProgramOption::None;
  if (command_line == "--help" || command_line == "-h") option = ProgramOption::Help;
  if (command_line == "--version") option = ProgramOption::Version;
  if (command_line == "--mode") option = ProgramOption::Mode;
  if (option != ProgramOption::None && names_file(command_line)) return ProgramOption::None;
  return option;
}

std::string version_text() { return version_line("Quorvist") + "\n"; }
