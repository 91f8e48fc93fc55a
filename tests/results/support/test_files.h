#pragma once
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh folder under /tmp, removed with everything in it at the end.
struct Scratch {
  std::string path;
  Scratch() {
    char name[] = "/tmp/quorvist-results-test-XXXXXX";
    if (mkdtemp(name) != nullptr) path = name;
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
};

// A whole file's bytes ("" when it cannot be read).
inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct CommandOutcome {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  bool signalled = false;
  std::string output;     // standard output
  std::string errors;     // standard error
  std::string last_line;  // of the output, line ends at its end dropped
};

// Runs a shell command line, which may redirect its own streams.
inline CommandOutcome run_command(const std::string& command) {
  Scratch errors;
  CommandOutcome outcome;
  FILE* pipe = popen(("{ " + command + "\n} 2>" + errors.path + "/errors").c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.output.append(buffer, got);
  const int status = pclose(pipe);
  outcome.signalled = WIFSIGNALED(status);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.errors = slurp(errors.path + "/errors");
  std::string text = outcome.output;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  outcome.last_line = text.substr(text.rfind('\n') + 1);
  return outcome;
}
