#pragma once
#include <string>
#include <vector>

namespace report {

// The shell command lines of benchmark mode. `dir` is the program's directory
// with its trailing "/"; the log and the benchmark programs live there and are
// named by their full paths.

std::string log_path(const std::string& dir);

// The fourteen probe commands in the order they run: the first empties the log,
// the others append the one line their search finds.
std::vector<std::string> probe_command_lines(const std::string& dir);

// Every processor's frequency governor to "performance"; the shell expands the
// pattern. Runs without sudo and without redirection.
extern const char governor_command_line[];

// True when the processor line names a Celeron, in any mix of letter case;
// those get the XMM build of the bandwidth benchmark.
bool names_celeron(const std::string& model_line);

// The bandwidth benchmark (XMM build for a Celeron, YMM build otherwise) and the
// factorization benchmark, at the highest priority, output replacing the log.
std::string bandwidth_command_line(const std::string& dir, bool celeron);
std::string factorization_command_line(const std::string& dir);

}  // namespace report
