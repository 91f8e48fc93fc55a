#include "suite/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Every byte, through short writes and signals; false with errno set.
bool write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(written);
  }
  return true;
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at: each link's text read from the
// folder of the link. A dangling link ends at the name it gives; a loop ends
// where the system would refuse it, and the write then says so.
std::string followed(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) return path;
    target[length] = '\0';
    path = target[0] == '/' ? std::string(target) : folder_of(path) + "/" + target;
  }
  return path;
}

std::string failure(const std::string& path, int error) {
  return "cannot write " + path + ": " + std::strerror(error);
}

// Written through the name itself: a device or a pipe (`regular` false), or a
// file in a folder that takes no new file. A file this call made goes when
// the write fails; nothing else does.
std::string write_in_place(const std::string& shown, const std::string& path, const std::string& bytes,
                           bool regular) {
  const int flags = O_WRONLY | O_CLOEXEC | (regular ? O_CREAT | O_TRUNC : 0);
  struct stat before {};
  const bool existed = lstat(path.c_str(), &before) == 0;
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) return failure(shown, errno);
  int error = write_all(fd, bytes) ? 0 : errno;
  if (error == 0 && regular && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return "";
  if (regular && !existed) unlink(path.c_str());
  return failure(shown, error);
}

mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string write_whole_file(const std::string& path, const std::string& bytes) {
  const std::string target = followed(path);
  struct stat status {};
  const bool exists = stat(target.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) return failure(path, EISDIR);
  if (exists && !S_ISREG(status.st_mode)) return write_in_place(path, target, bytes, false);

  const std::string folder = folder_of(target);
  const size_t slash = target.rfind('/');
  std::string temporary = folder + "/." + target.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM || errno == EROFS) return write_in_place(path, target, bytes, true);
    return failure(path, errno);
  }
  int error = 0;
  if (exists) {
    // Root replacing a user's file leaves it the user's; anyone else keeps
    // their own, which fchown refuses without harm.
    const int kept_owner = fchown(fd, status.st_uid, status.st_gid);
    (void)kept_owner;
    if (fchmod(fd, status.st_mode & 07777) != 0) error = errno;
  } else if (fchmod(fd, new_file_mode()) != 0) {
    error = errno;
  }
  if (error == 0 && !write_all(fd, bytes)) error = errno;
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error == 0) return "";
  unlink(temporary.c_str());
  return failure(path, error);
}
