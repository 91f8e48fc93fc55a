#include <unistd.h>

#include <climits>
#include <string>

#include "display/display.h"
#include "platform/window_platform.h"
#include "program.h"
#include "state.h"

int main(int argc, char** argv) {
  State s;
  // Noted before the platform moves to the program's own directory.
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd)) s.start_directory = cwd;

  std::unique_ptr<display::Platform> platform = display::make_window_platform(argc, argv);
  display::Display d(*platform);
  run_quorvist(d, s);
}
