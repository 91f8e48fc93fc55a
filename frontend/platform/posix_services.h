#pragma once
#include <string>

// The operating-system services of the window platform that need no window:
// plain POSIX calls, shared by both backends where they apply.
namespace display {

bool is_regular_file(const std::string& path);

// The arguments after the program's name joined by single spaces.
std::string join_arguments(int argc, char** argv);

// The directory that holds the running executable, without a trailing "/"
// (except for "/" itself); "" if /proc cannot tell.
std::string executable_directory();

// The working directory without a trailing "/" (except for "/" itself).
std::string working_directory();

// Runs the text with /bin/sh -c, LC_ALL=C added to the environment, and waits
// for it to end. Returns false with a reason if sh could not be started.
bool run_sh(const std::string& command_line, std::string& reason);

// The program's failure line on standard error: "Quorvist: " and the message.
void print_failure(const std::string& message);

}  // namespace display
