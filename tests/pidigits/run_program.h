#pragma once
#include <functional>
#include <string>
#include <vector>

// A fresh directory under the system's temporary folder, removed with its contents.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
};

struct RunResult {
  int status = -1;  // exit status; -1 when the program did not exit by itself
  std::string out;  // standard output (and standard error when merged)
  std::string err;  // standard error when not merged
};

struct RunOptions {
  std::string dir;                       // working directory of the program
  std::vector<std::string> env;          // "NAME=value" added to the environment
  bool merge_stderr = false;
  // When set, the program is killed as soon as this holds for its standard
  // output so far.
  std::function<bool(const std::string&)> enough;
  // The program is killed when it has not ended by then.
  int deadline_seconds = 120;
};

RunResult run_program(const std::vector<std::string>& argv, const RunOptions& options);

std::string read_file(const std::string& path);
