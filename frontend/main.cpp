#include <cstdio>
#include <memory>
#include <string>

#include "frontend/display/display.h"
#include "frontend/picture/picture_decoding.h"
#include "frontend/platform/posix_services.h"
#include "frontend/platform/window_platform.h"
#include "frontend/platform/x11_clipboard.h"
#include "frontend/program.h"
#include "frontend/program_options.h"
#include "frontend/state.h"
#include "frontend/viewer/picture_choice.h"
#include "suite/help_texts.h"

int main(int argc, char** argv) {
  // Both read before the working directory changes: a relative start path
  // is relative to it, and a relative picture path may be too.
  const std::string program_directory = display::executable_directory();
  const std::string start_directory = display::working_directory();
  const std::string command_line = display::join_arguments(argc, argv);
  // A path as the program looks it up: a relative one in its own folder,
  // which becomes the working directory below (where it stays when the
  // folder cannot be told).
  const auto file_exists = [&](const std::string& path) {
    if (path.empty()) return false;
    return display::is_regular_file(path[0] == '/' || program_directory.empty() ? path
                                                                                 : program_directory + "/" + path);
  };
  const auto clipboard = [] { return display::X11Clipboard().text(); };

  // The clipboard counts only when the command line is empty, and is read
  // only then: --help and --version need no display.
  const PictureChoice choice =
      choose_picture(command_line, command_line.empty() ? clipboard() : "", start_directory, file_exists);

  // Decided before any window opens: --help, --version and --mode do nothing else.
  switch (program_option(command_line, choice.names_file)) {
    case ProgramOption::Help: std::fputs(quorvist_usage().c_str(), stdout); return 0;
    case ProgramOption::Version: std::fputs(version_text().c_str(), stdout); return 0;
    case ProgramOption::Mode: {
      // The mode a start with no command line would take.
      const bool viewer = choose_picture("", clipboard(), start_directory, file_exists).opens_viewer;
      std::fputs(viewer ? "viewer\n" : "benchmark\n", stdout);
      return 0;
    }
    case ProgramOption::None: break;
  }

  // The chosen picture starts decoding now, while the platform loads OpenGL
  // and opens the window; start-up takes it over.
  std::unique_ptr<display::PictureDecoding> decoding;
  if (choice.opens_viewer)
    decoding = std::make_unique<display::PictureDecoding>(choice.candidate, display::memory_available_now(),
                                                          program_directory);

  // The program works in its own folder: its pictures, font, log and the
  // benchmark programs lie there.
  std::string reason;
  if (!display::enter_directory(program_directory, reason))
    display::print_failure("cannot make the program's directory the working directory: " + reason);

  std::unique_ptr<display::Platform> platform = display::make_window_platform(argv[0]);
  display::Display d(*platform);
  d.start_decoding(std::move(decoding));
  State s;
  run_quorvist(d, s, choice);
}
