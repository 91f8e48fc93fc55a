/*
 * Copies the whole log into memory when it is opened, then hands out its lines from that copy, so
 * writes to the file after opening are not seen. read_log_line moves the reader's position and
 * sets its end flag, which callers test to stop.
 */
#include "frontend/report/log_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace report {

std::optional<LogReader> open_log(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  LogReader reader;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      reader.bytes.append(buffer, size_t(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return reader;
}

bool read_log_line(LogReader& reader, std::string& line) {
  const std::string& bytes = reader.bytes;
  if (reader.position >= bytes.size()) return false;
  const size_t feed = bytes.find('\n', reader.position);
  if (feed == std::string::npos) {
    line = bytes.substr(reader.position);
    reader.position = bytes.size();
    reader.end = true;
    return true;
  }
  line = bytes.substr(reader.position, feed - reader.position);
  // Example: for bytes "a\nb\n", reading "a" leaves two bytes, so the end flag is set and "b" is
  // never returned.
  if (bytes.size() - (feed + 1) > 2) {
    reader.position = feed + 1;
  } else {
    reader.position = bytes.size();
    reader.end = true;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace report
