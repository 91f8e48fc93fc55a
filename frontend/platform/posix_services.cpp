/*
 * Wraps the plain POSIX calls the platform needs without a window: checking files, finding the
 * program's folder, reading and changing the working directory, reading available memory, running
 * sh commands and printing failure lines. executable_directory resolves the path the program was
 * started through against the working directory, so it must run before enter_directory changes it.
 * memory_available_now reads /proc/meminfo whole and leaves the parsing to mem_available. The
 * functions share no state of their own, only the process's working directory and environment.
 */
#include "frontend/platform/posix_services.h"

#include <spawn.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// Drops every trailing slash but keeps a lone "/": "/a//" gives "/a" and "//" gives "/".
std::string without_trailing_slash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

bool is_regular_file(const std::string& path) {
  // The system would see a name with a NUL byte cut short: another file.
  if (path.find('\0') != std::string::npos) return false;
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Starts at 1 to skip the program's name, so no arguments give "". {"prog", "a b", "c"} gives "a b
// c", the same as three separate arguments.
std::string join_arguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

// "bin/prog" in "/home/u" gives the folder "/home/u/bin", and "/prog" gives "/" because its only
// slash is at 0. realpath resolves links in that folder but never the program file itself, and
// fails for a folder that does not exist.
std::string folder_started_from(const std::string& started_as, const std::string& working) {
  if (started_as.empty()) return "";
  const std::string path = started_as[0] == '/' ? started_as : working + "/" + started_as;
  const size_t slash = path.rfind('/');
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  // With a null buffer realpath allocates the result with malloc, hence the free below.
  char* real = realpath(folder.c_str(), nullptr);
  if (!real) return "";
  std::string resolved = real;
  std::free(real);
  return resolved;
}

std::string executable_directory() {
  // AT_EXECFN is the path handed to execve; getauxval gives 0 when the kernel did not supply it.
  const auto started_as = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  std::string folder = started_as ? folder_started_from(started_as, working_directory()) : "";
  if (!folder.empty()) return folder;
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
  // readlink writes no terminating NUL, and a result that fills the whole buffer may be cut short,
  // so it is refused.
  if (n <= 0 || size_t(n) >= buf.size()) return "";
  return folder_started_from(std::string(buf.data(), size_t(n)), "/");
}

std::string working_directory() {
  std::vector<char> buf(4096);
  // getcwd fails with ERANGE only when the buffer is too small, so the buffer doubles until it
  // fits; any other error gives "".
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return "";
    buf.resize(buf.size() * 2);
  }
  return without_trailing_slash(buf.data());
}

bool enter_directory(const std::string& folder, std::string& reason) {
  // An empty folder is what executable_directory gives when it cannot find the program.
  if (folder.empty()) {
    reason = "the program's folder cannot be found";
    return false;
  }
  if (chdir(folder.c_str()) == 0) return true;
  reason = std::strerror(errno);
  return false;
}

std::optional<uint64_t> mem_available(const std::string& meminfo) {
  const std::string label = "MemAvailable:";
  for (size_t start = 0; start < meminfo.size();) {
    size_t end = meminfo.find('\n', start);
    if (end == std::string::npos) end = meminfo.size();
    // A line shorter than the label compares unequal. The last line may lack a newline, in which
    // case start passes the end and the loop stops.
    if (meminfo.compare(start, label.size(), label) == 0) {
      // "MemAvailable:   23683072 kB": the kernel counts in KiB.
      std::istringstream line(meminfo.substr(start + label.size(), end - start - label.size()));
      unsigned long long kib = 0;
      std::string unit, more;
      // The digit check refuses a sign, which >> into an unsigned type would take. The unit must
      // be exactly "kB" with nothing after it, and the size check keeps the multiplication from
      // overflowing. "  23683072 kB" gives 24251465728 bytes. A malformed MemAvailable line gives
      // nothing rather than a search for another.
      if (!std::isdigit((line >> std::ws).peek()) || !(line >> kib >> unit) || unit != "kB" || (line >> more) ||
          kib > UINT64_MAX / 1024)
        return std::nullopt;
      return uint64_t(kib) * 1024;
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<uint64_t> memory_available_now() {
  std::ifstream in("/proc/meminfo");
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return mem_available(text.str());
}

bool run_sh(const std::string& command_line, std::string& reason) {
  // The environment is built before the child exists: the renderer has
  // threads of its own, so the child may only exec.
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LC_ALL=", 7) != 0) env_text.emplace_back(*e);
  env_text.emplace_back("LC_ALL=C");
  std::vector<char*> env;
  // These pointers point into env_text's strings, which must not change until the spawn is over.
  for (std::string& s : env_text) env.push_back(s.data());
  env.push_back(nullptr);

  // Copies, because exec's arguments are non-const char pointers.
  std::string sh = "sh", dash_c = "-c", text = command_line;
  char* args[] = {sh.data(), dash_c.data(), text.data(), nullptr};
  pid_t child;
  // posix_spawn returns its error instead of setting errno, and /bin/sh is named directly, without
  // a PATH search.
  int err = posix_spawn(&child, "/bin/sh", nullptr, nullptr, args, env.data());
  if (err != 0) {
    reason = std::strerror(err);
    return false;
  }
  int status;
  // Retries only when a signal interrupts the wait. The command's status is never examined, so
  // true means only that sh started.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

void print_failure(const std::string& message) { std::fprintf(stderr, "Quorvist: %s\n", message.c_str()); }

}  // namespace platform
