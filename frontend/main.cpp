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
#include "frontend/state/state.h"
#include "frontend/viewer/picture_choice.h"
#include "suite/help_texts.h"

int main(int argc, char** argv) {
  // Both read before the working directory changes: a relative start path
  // is relative to it, and a relative picture path may be too.
  const std::string program_directory = platform::executable_directory();
  const std::string start_directory = platform::working_directory();
  const std::string command_line = platform::join_arguments(argc, argv);
  // A path as the program looks it up: a relative one in its own folder,
  // which becomes the working directory below (where it stays when the
  // folder cannot be told).
  const auto file_exists = [&](const std::string& path) {
    if (path.empty()) return false;
    return platform::is_regular_file(path[0] == '/' || program_directory.empty() ? path
                                                                                 : program_directory + "/" + path);
  };
  const auto clipboard = [] { return platform::X11Clipboard().text(); };

  // The clipboard counts only when the command line is empty, and is read
  // only then: --help and --version need no display.
  const viewer::PictureChoice choice =
      viewer::choose_picture(command_line, command_line.empty() ? clipboard() : "", start_directory, file_exists);

  // Decided before any window opens: --help, --version and --mode do nothing else.
  switch (frontend::program_option(command_line, choice.names_file)) {
    case frontend::ProgramOption::Help: std::fputs(quorvist_usage().c_str(), stdout); return 0;
    case frontend::ProgramOption::Version: std::fputs(frontend::version_text().c_str(), stdout); return 0;
    case frontend::ProgramOption::Mode: {
      // The mode a start with no command line would take.
      const bool opens_viewer = viewer::choose_picture("", clipboard(), start_directory, file_exists).opens_viewer;
      std::fputs(opens_viewer ? "viewer\n" : "benchmark\n", stdout);
      return 0;
    }
    case frontend::ProgramOption::None: break;
  }

  // The chosen picture starts decoding now, while the platform loads OpenGL
  // and opens the window; start-up takes it over.
  std::unique_ptr<picture::PictureDecoding> decoding;
  if (choice.opens_viewer)
    decoding = std::make_unique<picture::PictureDecoding>(choice.candidate, platform::memory_available_now(),
                                                          program_directory);

  // The program works in its own folder: its pictures, font, log and the
  // benchmark programs lie there.
  std::string reason;
  if (!platform::enter_directory(program_directory, reason))
    platform::print_failure("cannot make the program's directory the working directory: " + reason);

  std::unique_ptr<platform::Platform> window = platform::make_window_platform(argv[0]);
  display::Display d(*window);
  d.start_decoding(std::move(decoding));
  state::State s;
  frontend::run_quorvist(d, s, choice);
}
