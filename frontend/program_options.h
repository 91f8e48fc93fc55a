#pragma once
#include <string>

namespace frontend {

// Quorvist takes its whole command line as a picture path, and a command line
// that names no picture means benchmark mode. The only exceptions are a
// command line that is exactly "--help", "-h", "--version" or "--mode" and
// names no file: those print their text and the program does nothing else.
// "--mode" answers "viewer" or "benchmark", the mode a start with no command
// line would take from the clipboard: the launcher asks before it checks sudo.
enum class ProgramOption { None, Help, Version, Mode };

// names_file: the command line names a file, looked up as the program looks
// up a picture path.
ProgramOption program_option(const std::string& command_line, bool names_file);

std::string version_text();

}  // namespace frontend
