#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "display/display.h"
#include "platform/posix_services.h"
#include "platform/window_platform.h"
#include "program.h"
#include "program_options.h"
#include "state.h"

int main(int argc, char** argv) {
  State s;
  // Noted before the platform moves to the program's own directory.
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd)) s.start_directory = cwd;

  // Decided before the platform opens a window: --help and --version do nothing else.
  const std::string program_directory = display::executable_directory();
  const ProgramOption option = program_option(display::join_arguments(argc, argv), [&](const std::string& path) {
    return display::is_regular_file(program_directory + "/" + path) || display::is_regular_file(path);
  });
  if (option != ProgramOption::None) {
    std::fputs(option == ProgramOption::Help ? usage_text().c_str() : version_text().c_str(), stdout);
    return 0;
  }

  std::unique_ptr<display::Platform> platform = display::make_window_platform(argc, argv);
  display::Display d(*platform);
  run_quorvist(d, s);
}
