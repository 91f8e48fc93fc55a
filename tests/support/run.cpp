/*
 * Runs a test's programs, each in its own process group, with standard input from a file or
 * /dev/null and output into files in a ScratchFolder. Running watches the stdout file with inotify
 * and the child with a pidfd, so finish can sleep in poll until the program ends, writes output,
 * or runs out of time. outcome() turns the cached wait status into an Outcome. run() wraps a
 * Running for one-shot commands and turns the command's enough into finish's check.
 */
#include "tests/support/run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tests/support/files.h"

extern char** environ;

namespace support {

namespace {

// The environment of the test with the command's changes.
std::vector<std::string> environment_for(const Command& command) {
  std::vector<std::string> env;
  // Example: "HOME=/a" and "LANG=C" with the changes "HOME=/b" and "LANG" end as "HOME=/b". Each
  // change drops every entry of its name, and only a change containing = adds itself back.
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const std::string& change : command.env) {
    const std::string name = change.substr(0, change.find('='));
    for (auto it = env.begin(); it != env.end();)
      it = it->compare(0, name.size() + 1, name + "=") == 0 ? env.erase(it) : it + 1;
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// The tests must not reach the machine's tools through Quorvist: it runs
// only under the stand-in wrapper, which is what starts it then.
void refuse_quorvist(const std::string& program) {
  // With no slash, rfind gives npos and npos + 1 wraps to 0, so a bare name is taken whole.
  const std::string name = program.substr(program.rfind('/') + 1);
  if (name == "Quorvist" || name == "quorvist")
    throw std::invalid_argument(program + ": tests start Quorvist through with_stand_ins() only");
}

}  // namespace

std::string Outcome::how() const {
  if (killed) return "killed";
  if (status < 0) return "never started";
  // status holds 128 plus the signal number, so subtracting 128 gives the signal back.
  if (signalled) return "signal " + std::to_string(status - 128);
  return "exit " + std::to_string(status);
}

std::string Outcome::last_line() const { return support::last_line(out); }

std::string last_line(const std::string& whole) {
  std::string text = whole;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // With no newline left, rfind + 1 is 0 and the whole text is the last line.
  return text.substr(text.rfind('\n') + 1);
}

Running::Running(const Command& command) : merged_(command.merge_errors) {
  if (command.argv.empty()) throw std::invalid_argument("no program to run");
  refuse_quorvist(command.argv[0]);
  const std::string input = files_.file("stdin");
  write_file(input, command.input);
  // Waits wake when the program writes its output, so that a check on that
  // output is asked as soon as there is something new to see.
  write_file(files_.file("stdout"), "");
  // The file is created empty first because inotify can only watch an existing path. IN_NONBLOCK
  // lets finish drain events without blocking.
  output_written_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (output_written_ < 0 || inotify_add_watch(output_written_, files_.file("stdout").c_str(), IN_MODIFY) < 0)
    throw std::runtime_error(std::string("watching the program's output: ") + std::strerror(errno));

  std::vector<std::string> args = command.argv, env = environment_for(command);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, command.input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
  // O_TRUNC on the watched file keeps its inode, so the watch still sees the program's writes.
  posix_spawn_file_actions_addopen(&actions, 1, files_.file("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (merged_)
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, files_.file("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!command.dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, command.dir.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child lead a new group whose id is its pid, so kill(-pid_) reaches
  // everything it starts.
  posix_spawnattr_setpgroup(&attributes, 0);
  if (posix_spawnp(&pid_, args[0].c_str(), &actions, &attributes, pointers(args).data(), pointers(env).data()) != 0)
    pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (pid_ <= 0) return;
  // A descriptor that turns readable when the program ends.
  pidfd_ = int(syscall(SYS_pidfd_open, pid_, 0));
  // A throwing constructor gets no destructor call, so the child is killed and reaped and the
  // inotify descriptor is closed here.
  if (pidfd_ < 0) {
    const int error = errno;
    kill_group(SIGKILL);
    waitpid(pid_, nullptr, 0);
    ended_ = true;
    close(output_written_);
    throw std::runtime_error(std::string("pidfd_open (Linux 5.3 or later): ") + std::strerror(error));
  }
}

Running::~Running() {
  if (pid_ > 0 && !ended_) {
    kill_group(SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (pidfd_ >= 0) close(pidfd_);
  close(output_written_);
}

void Running::kill_group(int signal) {
  // killed_ is set whether or not the signal has any effect, so outcome reports any signal the
  // runner sent as killed.
  killed_ = true;
  kill(-pid_, signal);
}

bool Running::running() {
  if (ended_ || pid_ <= 0) return false;
  if (waitpid(pid_, &wait_status_, WNOHANG) == pid_) ended_ = true;
  return !ended_;
}

Outcome Running::finish(std::chrono::milliseconds limit, const std::function<bool()>& check) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (running()) {
    // left is recomputed on every pass, so repeated wakeups do not stretch the limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    // check is asked before the first poll and again after each wakeup.
    if (left.count() <= 0 || (check && check())) {
      kill_group(SIGKILL);
      waitpid(pid_, &wait_status_, 0);
      ended_ = true;
      break;
    }
    pollfd events[2] = {{pidfd_, POLLIN, 0}, {output_written_, POLLIN, 0}};
    // Without a check only the pidfd is watched, so output does not wake the loop. The timeout is
    // the milliseconds left.
    poll(events, check ? 2 : 1, int(left.count()));
    char drained[4096];
    // Draining the inotify events clears their readable state; otherwise the next poll would
    // return at once.
    while (read(output_written_, drained, sizeof drained) > 0) {
    }
  }
  return outcome();
}

Outcome Running::stop() {
  // SIGTERM is sent only to a live group. If it is ignored, finish sends SIGKILL after 30 s.
  if (running()) kill_group(SIGTERM);
  return finish(30s);
}

std::string Running::out() const { return read_file(files_.file("stdout")); }
std::string Running::err() const { return merged_ ? "" : read_file(files_.file("stderr")); }

Outcome Running::outcome() {
  Outcome o;
  o.out = out();
  o.err = err();
  // A program that never started keeps status -1 and killed false.
  if (pid_ <= 0) return o;
  o.killed = killed_;
  o.signalled = WIFSIGNALED(wait_status_);
  // Example: SIGKILL (9) gives status 137 with signalled true, and exit 3 gives status 3.
  o.status = o.signalled ? 128 + WTERMSIG(wait_status_) : WEXITSTATUS(wait_status_);
  return o;
}

Outcome run(const Command& command) {
  Running program(command);
  if (!program.started()) return Outcome{};
  std::function<bool()> check;
  // The lambda captures program and command by reference, and both outlive the finish call.
  if (command.enough) check = [&] { return command.enough(program.out()); };
  return program.finish(command.deadline, check);
}

Outcome run_shell(const std::string& command_line) { return run({{"sh", "-c", command_line}}); }

}  // namespace support
