#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// What the whole-program benchmarks share: their command line, starting a
// program in a scratch folder with its standard output on a pipe, and medians.

// [--runs N] PROGRAM...: the programs as absolute paths (they start in scratch
// folders) and as given, for the tables. False, with the usage printed, when
// no program is named.
struct ProgramRuns {
  int runs;
  std::vector<std::string> programs;
  std::vector<std::string> names;
};
bool read_program_runs(int argc, char** argv, const char* usage, ProgramRuns& out);

// A program started in a fresh scratch folder, its standard output on `out`.
struct Started {
  pid_t pid;
  int out;
  std::string folder;
};
// argv[0] is looked up on the PATH. Exits the benchmark when the folder or the
// pipe cannot be made.
Started start_in_scratch_folder(const std::vector<std::string>& argv);
// Closes the pipe, waits for the program and removes its folder; its wait status.
int finish(Started& started);

double median(std::vector<double> v);
