#include <cstdio>
#include <memory>
#include <string>

#include "frontend/display/display.h"
#include "frontend/platform/posix_services.h"
#include "frontend/platform/window_platform.h"
#include "frontend/platform/x11_clipboard.h"
#include "frontend/program.h"
#include "frontend/program_options.h"
#include "frontend/state.h"
#include "frontend/viewer/picture_choice.h"
#include "suite/help_texts.h"

namespace {

// The mode a start without a command line takes: the same rule as start-up,
// with relative paths looked up in the program's folder, as the running
// program does from there.
const char* mode_from_clipboard(const std::string& program_directory, const std::string& start_directory) {
  const auto file_exists = [&](const std::string& path) {
    return display::is_regular_file(!path.empty() && path[0] == '/' ? path : program_directory + "/" + path);
  };
  const std::string clipboard = display::X11Clipboard().text();
  return opens_viewer(picture_candidate("", clipboard, start_directory, file_exists), file_exists) ? "viewer\n"
                                                                                                     : "benchmark\n";
}

// The decoding of the picture that start-up will choose from the command
// line, the way it will choose it; nothing when the command line names none.
std::unique_ptr<display::PictureDecoding> early_decoding(int argc, char** argv, const std::string& program_directory,
                                                         const State& s) {
  const std::string command_line = display::join_arguments(argc, argv);
  if (command_line.empty() || program_directory.empty()) return nullptr;
  const auto names_file = [&](const std::string& path) {
    return display::is_regular_file(path[0] == '/' ? path : program_directory + "/" + path);
  };
  const std::string candidate = picture_candidate(command_line, "", s.start_directory, names_file);
  if (!opens_viewer(candidate, names_file)) return nullptr;
  return std::make_unique<display::PictureDecoding>(candidate, display::memory_available_now(), program_directory);
}

}  // namespace

int main(int argc, char** argv) {
  State s;
  // Both read before the working directory changes: a relative start path
  // is relative to it, and a relative picture path may be too.
  const std::string program_directory = display::executable_directory();
  s.start_directory = display::working_directory();

  // Decided before any window opens: --help, --version and --mode do nothing else.
  const ProgramOption option = program_option(display::join_arguments(argc, argv), [&](const std::string& path) {
    return display::is_regular_file(program_directory + "/" + path) || display::is_regular_file(path);
  });
  switch (option) {
    case ProgramOption::Help: std::fputs(quorvist_usage().c_str(), stdout); return 0;
    case ProgramOption::Version: std::fputs(version_text().c_str(), stdout); return 0;
    case ProgramOption::Mode: std::fputs(mode_from_clipboard(program_directory, s.start_directory), stdout); return 0;
    case ProgramOption::None: break;
  }

  // A picture named on the command line starts decoding now, while the
  // platform loads OpenGL and opens the window; start-up takes it over.
  std::unique_ptr<display::PictureDecoding> decoding = early_decoding(argc, argv, program_directory, s);

  // The program works in its own folder: its pictures, font, log and the
  // benchmark programs lie there.
  std::string reason;
  if (!display::enter_directory(program_directory, reason))
    display::print_failure("cannot make the program's directory the working directory: " + reason);

  std::unique_ptr<display::Platform> platform = display::make_window_platform(argc, argv);
  display::Display d(*platform);
  d.start_decoding(std::move(decoding));
  run_quorvist(d, s);
}
