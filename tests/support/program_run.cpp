/*
 * Helpers for end-to-end tests: reading files and command output, parsing KEY=value lines, scratch
 * folders, copying the program under test, and a Process that spawns a program with a prepended
 * search path and redirected output. running() reaps the child without blocking and caches its
 * wait status, which wait_end turns into text. The destructor kills and reaps any child still
 * unreaped.
 */
#include "program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  // If popen fails, the result is an empty string.
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

int shell_value(const std::string& text, const std::string& key) {
  const size_t at = text.find(key + "=");
  // The first "KEY=" anywhere in the text is taken. Example: in "X=120\nY=45", key "Y" is found at
  // 6, and atoi reads from 8 and gives 45.
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 1);
}

void write_program(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  fs::permissions(path, fs::perms(0755));
}

ScratchFolder::ScratchFolder() {
  // mkdtemp rewrites the six Xs in place, so the name must be a writable array.
  char name[] = "/tmp/quorvist-test-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("no scratch folder");
  path = name;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

void copy_quorvist(const std::string& to, bool with_benchmarks) {
  for (const fs::directory_entry& e : fs::directory_iterator(SUITE_BIN_DIR)) {
    const fs::path& p = e.path();
    const std::string ext = p.extension().string();
    if (e.is_regular_file() &&
        (p.filename() == "Quorvist" || ext == ".png" || ext == ".ttf" || (with_benchmarks && ext == ".elf")))
      fs::copy_file(p, to + "/" + p.filename().string());
  }
}

void copy_benchmarks(const std::string& from, const std::string& to) {
  for (const char* program : {"Femsorid.elf", "Glenwarp.elf", "Ruvalto.elf"})
    fs::copy_file(from + "/" + program, to + "/" + program, fs::copy_options::overwrite_existing);
}

Process::Process(const std::vector<std::string>& argv, const std::string& path_first, const std::string& out,
                 const std::string& cwd)
    : out_(out) {
  std::vector<std::string> env_text;
  // Every existing PATH entry is dropped, so the child sees only the one built below.
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("PATH=", 0) != 0) env_text.emplace_back(*e);
  const char* path = std::getenv("PATH");
  // Example: path_first "/tmp/x" with PATH "/usr/bin" gives "PATH=/tmp/x:/usr/bin". Without PATH,
  // /usr/bin:/bin is used.
  env_text.push_back("PATH=" + path_first + ":" + (path ? path : "/usr/bin:/bin"));
  std::vector<char*> env;
  for (std::string& s : env_text) env.push_back(s.data());
  env.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> arg_ptrs;
  for (std::string& a : args) arg_ptrs.push_back(a.data());
  arg_ptrs.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (out + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (out + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  // A failed spawn leaves pid_ at -1, which started(), running() and the destructor all treat as
  // having no child.
  if (posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, arg_ptrs.data(), env.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool Process::running() {
  if (ended_ || pid_ <= 0) return false;
  // A pid can be reaped only once, so status_ is kept from the first successful waitpid and ended_
  // makes later calls return early.
  if (waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return !ended_;
}

std::string Process::wait_end(std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (running() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Example: a child killed by SIGKILL gives "signal 9", and one still alive when the limit passes
  // gives "still running".
  if (!ended_) return pid_ > 0 ? "still running" : "never started";
  if (WIFEXITED(status_)) return "exit " + std::to_string(WEXITSTATUS(status_));
  return "signal " + std::to_string(WTERMSIG(status_));
}

}  // namespace e2e
