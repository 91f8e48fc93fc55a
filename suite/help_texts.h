#pragma once
#include <string>

// The --help texts of the suite's programs on Linux, each beside the others so
// that they read alike. PROGRAM is the name the program was started by.
// Ostravel prints its own: it allocates nothing, and its text follows its
// build (run size, the Windows rules).

std::string quorvist_usage();
std::string bandwidth_usage(const std::string& program);  // Ruvalto.elf and Femsorid.elf
std::string glenwarp_usage(const std::string& program);
std::string results_usage(const std::string& program);
std::string record_ostravel_usage(const std::string& program, const std::string& digits_file);
