#include "results/record/record_append.h"
#include "suite/version.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::string failed(const std::string& what) { return what + ": " + std::strerror(errno); }

// Takes on the invoking user's identity for as long as it lives; root's
// identity comes back at the end. Only the effective ids change, so the
// user can neither signal nor trace the process meanwhile.
class ActingAs {
 public:
  explicit ActingAs(const std::optional<Account>& user) {
    if (!user) return;
    saved_groups_.resize(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
    if (getgroups(static_cast<int>(saved_groups_.size()), saved_groups_.data()) < 0) saved_groups_.clear();
    saved_gid_ = getegid();
    const gid_t gid = user->gid;
    if (setgroups(1, &gid) != 0) {
      error_ = failed("cannot take the groups of uid " + std::to_string(user->uid));
      return;
    }
    switched_ = true;
    if (setegid(gid) != 0) {
      error_ = failed("cannot take group " + std::to_string(gid));
    } else if (seteuid(user->uid) != 0) {
      error_ = failed("cannot take uid " + std::to_string(user->uid));
    }
  }
  ~ActingAs() {
    if (!switched_) return;
    // Root's effective uid first: it is what allows the rest.
    if (seteuid(0) != 0 || setegid(saved_gid_) != 0 ||
        setgroups(saved_groups_.size(), saved_groups_.data()) != 0)
      std::perror("cannot take root's identity back");
  }
  ActingAs(const ActingAs&) = delete;
  ActingAs& operator=(const ActingAs&) = delete;
  const std::string& error() const { return error_; }

 private:
  bool switched_ = false;
  gid_t saved_gid_ = 0;
  std::vector<gid_t> saved_groups_;
  std::string error_;
};

// Every folder of `folder` that is missing, outermost first.
std::string make_folders(const std::string& folder) {
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0) {
      if (errno != EEXIST) return failed("cannot make the folder " + part);
      struct stat status {};
      if (stat(part.c_str(), &status) == 0 && !S_ISDIR(status.st_mode))
        return "cannot make the folder " + part + ": a file is in its place";
    }
    if (end == std::string::npos) return "";
  }
}

bool ends_without_line_end(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) return false;
  char last = '\n';
  return pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n';
}

std::string append_as_caller(const std::string& file, const std::string& line) {
  const std::string error = make_folders(file.substr(0, file.rfind('/')));
  if (!error.empty()) return error;
  // Read access only serves the look at the last byte; a file the user may
  // only write still takes the record.
  int fd = open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EACCES) fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return failed("cannot open it");
  const std::string text = (ends_without_line_end(fd) ? "\n" : "") + line + "\n";
  const ssize_t written = write(fd, text.data(), text.size());
  std::string outcome;
  if (written < 0) {
    outcome = failed("cannot write");
  } else if (static_cast<size_t>(written) != text.size()) {
    outcome = "cannot write: only " + std::to_string(written) + " of " + std::to_string(text.size()) + " bytes went in";
  }
  // Some file systems report a failed write only when the file is closed.
  if (close(fd) != 0 && outcome.empty()) outcome = failed("cannot write");
  return outcome;
}

}  // namespace

std::string append_record(const ResultsLocation& location, const std::string& line) {
  if (location.file.empty()) return location.error;
  const ActingAs acting(location.invoking_user);
  if (!acting.error().empty()) return acting.error();
  return append_as_caller(location.file, line);
}

bool record_measurement(Record record) {
  record.time = std::time(nullptr);
  record.version = suite_version;
  record.machine = this_machine();
  if (!record.samples) record.samples.emplace();
  if (record.conditions) record.flags = measurement_flags(record, record.conditions->run);
  const ResultsLocation location = locate_results(this_process());
  const std::string error = append_record(location, record_line(record));
  if (error.empty()) return true;
  const std::string where = location.file.empty() ? "" : " in " + location.file;
  std::fprintf(stderr, "%s: the result was not recorded%s: %s\n", record.program.c_str(), where.c_str(),
               error.c_str());
  return false;
}

RecordConditions recorded_conditions(const RunConditions& conditions, const std::string& code_path) {
  return {conditions, compiler_text(), code_path.empty() ? std::nullopt : std::optional<std::string>(code_path)};
}
