#pragma once
#include <string>

// A command line that is exactly "--help" (or "-h") or "--version" asks for
// information only: the program prints it and ends with status 0.
enum class InfoRequest { none, help, version };

InfoRequest info_request(int argc, const char* const* argv);

// "Glenwarp.elf (Quorvist benchmark suite) 1.0.0" (see suite/version.h).
std::string version_line(const std::string& program);
