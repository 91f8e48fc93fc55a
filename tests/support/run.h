#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_folder.h"

// Running programs from tests: the one runner, for programs a test waits for
// and for programs that go on beside it (Quorvist in its window, a clipboard
// owner). Each program gets a process group of its own, so that stopping it
// stops what it started too. Quorvist itself starts only through
// with_stand_ins (stand_ins.h): the runner refuses a program of that name.
namespace support {

using namespace std::chrono_literals;

struct Command {
  Command(std::vector<std::string> arguments = {}) : argv(std::move(arguments)) {}

  std::vector<std::string> argv;  // argv[0] is looked up on PATH
  std::string dir;                // working folder; "" keeps the test's
  std::vector<std::string> env;   // "NAME=value" sets, a bare "NAME" removes
  std::string input;              // standard input; empty means /dev/null
  bool merge_errors = false;      // standard error into standard output
  // run() kills the program once this has passed, or once `enough` holds for
  // its standard output so far.
  std::chrono::seconds deadline = 120s;
  std::function<bool(const std::string& out)> enough;
};

struct Outcome {
  int status = -1;         // exit status, 128 + the signal that ended it, -1 if it never started
  bool signalled = false;  // a signal ended it
  bool killed = false;     // the runner ended it (deadline, `enough`, or stop)
  std::string out, err;
  // "exit N", "signal N", "killed" or "never started", for expectations and messages.
  std::string how() const;
  std::string last_line() const;  // of `out`
};

// The last line of a text, line ends at its end dropped.
std::string last_line(const std::string& text);

// Runs the program to its end (or its deadline) and returns what it did.
Outcome run(const Command& command);

// Runs a command line through sh -c, as a shell script would.
Outcome run_shell(const std::string& command_line);

// A program running beside the test; killed with its process group when this
// goes out of scope.
class Running {
 public:
  explicit Running(const Command& command);
  ~Running();
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  bool running();
  // Waits up to `limit` for the end (killing the program then) and returns
  // the outcome. `check`, when given, is asked at the start and whenever the
  // program writes to its standard output, and ends the wait early, killing
  // the program, when it returns true.
  Outcome finish(std::chrono::milliseconds limit, const std::function<bool()>& check = {});
  // SIGTERM to the group, then the end.
  Outcome stop();
  std::string out() const;  // so far
  std::string err() const;

 private:
  Outcome outcome();
  void kill_group(int signal);

  ScratchFolder files_;  // standard input, output and error
  pid_t pid_ = -1;
  int pidfd_ = -1;
  int output_written_ = -1;  // inotify: the standard output file was written
  bool ended_ = false;
  bool killed_ = false;
  int wait_status_ = 0;
  bool merged_ = false;
};

}  // namespace support
