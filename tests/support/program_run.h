#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

// A whole file's bytes ("" when it cannot be read).
std::string slurp(const std::string& path);

// What a shell command line writes to its standard output.
std::string output_of(const std::string& command);

// The number after "KEY=" in lines such as xdotool --shell prints; -1 if absent.
int shell_value(const std::string& text, const std::string& key);

// Writes an executable script.
void write_program(const std::string& path, const std::string& text);

// A fresh folder under /tmp, removed with everything in it at the end.
struct ScratchFolder {
  std::string path;
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

// Copies Quorvist, its pictures and its font from the build's bin folder, and
// the benchmark programs beside them when asked.
void copy_quorvist(const std::string& to, bool with_benchmarks);

// Puts the three benchmark programs of `from` into `to`, replacing any there.
void copy_benchmarks(const std::string& from, const std::string& to);

// A program running with `path_first` before the usual search path, its
// standard output and error going to files in `out`. Killed if still running
// at the end.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::string& path_first, const std::string& out,
          const std::string& cwd = "");
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return pid_ > 0; }
  bool running();
  // "exit N", "signal N", or "still running" once `limit` has passed.
  std::string wait_end(std::chrono::seconds limit);
  std::string errors() const { return slurp(out_ + "/stderr.txt"); }
  std::string output() const { return slurp(out_ + "/stdout.txt"); }

 private:
  std::string out_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

}  // namespace e2e
