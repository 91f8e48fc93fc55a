#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The operating-system services of the window platform that need no window:
// plain POSIX calls, shared by both backends where they apply.
namespace platform {

bool is_regular_file(const std::string& path);

// The arguments after the program's name joined by single spaces.
std::string join_arguments(int argc, char** argv);

// The folder that holds the program, without a trailing "/" (except for "/"
// itself): the folder of the path it was started through, not of the file a
// link there points to, so that a folder of links to an installed suite is
// the program's own folder (see the quorvist launcher). Must be called before
// the working directory changes, which a relative start path depends on.
// "" if neither that path nor /proc can tell.
std::string executable_directory();

// The canonical folder of a program started as `started_as`, a path relative
// to `working` unless absolute; "" if that folder does not exist.
std::string folder_started_from(const std::string& started_as, const std::string& working);

// The working directory without a trailing "/" (except for "/" itself).
std::string working_directory();

// Makes `folder` the working directory; false with the system's reason if it
// cannot.
bool enter_directory(const std::string& folder, std::string& reason);

// Runs the text with /bin/sh -c, LC_ALL=C added to the environment, and waits
// for it to end. Returns false with a reason if sh could not be started.
bool run_sh(const std::string& command_line, std::string& reason);

// MemAvailable of a /proc/meminfo text, in bytes: what the kernel can give
// without swapping. Nothing when the text has no such line.
std::optional<uint64_t> mem_available(const std::string& meminfo);

// The same from /proc/meminfo now; nothing when it cannot be read.
std::optional<uint64_t> memory_available_now();

// The program's failure line on standard error: "Quorvist: " and the message.
void print_failure(const std::string& message);

}  // namespace platform
