#include <cstdio>
#include <string>

#include "frontend/display/display.h"
#include "frontend/platform/posix_services.h"
#include "frontend/platform/window_platform.h"
#include "frontend/program.h"
#include "frontend/program_options.h"
#include "frontend/state.h"

int main(int argc, char** argv) {
  State s;
  // Both read before the working directory changes: a relative start path
  // is relative to it, and a relative picture path may be too.
  const std::string program_directory = display::executable_directory();
  s.start_directory = display::working_directory();

  // Decided before any window opens: --help and --version do nothing else.
  const ProgramOption option = program_option(display::join_arguments(argc, argv), [&](const std::string& path) {
    return display::is_regular_file(program_directory + "/" + path) || display::is_regular_file(path);
  });
  if (option != ProgramOption::None) {
    std::fputs(option == ProgramOption::Help ? usage_text().c_str() : version_text().c_str(), stdout);
    return 0;
  }

  // The program works in its own folder: its pictures, font, log and the
  // benchmark programs lie there.
  std::string reason;
  if (!display::enter_directory(program_directory, reason))
    display::print_failure("cannot make the program's directory the working directory: " + reason);

  std::unique_ptr<display::Platform> platform = display::make_window_platform(argc, argv);
  display::Display d(*platform);
  run_quorvist(d, s);
}
