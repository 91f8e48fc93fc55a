#pragma once

// What the command line asks of a run.
struct RunRequest {
  int threads = 0;  // 0: the single-thread program, exactly as without options
};

// The most threads --threads takes.
constexpr int most_threads = 1024;

// Reads the command line. With no arguments, or "--threads N" (1 to
// most_threads) or "--threads all" (the processors in the affinity mask),
// fills `request` and returns -1: the run goes ahead. Otherwise answers
// "--help" (the usage), "--version" or "--engine" (the engine's name) given
// alone, on standard output, with
// status 0, or refuses anything else with a one-line reason and the usage on
// standard error, with status 2, and returns that status.
int read_command_line(int argc, char** argv, RunRequest& request);
