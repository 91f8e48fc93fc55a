/*
 * Reads the kernel's small text files under /proc and /sys, either by opening a path once or by
 * rereading an already open descriptor from offset 0 with pread, so a sampler can keep descriptors
 * across many reads. Every reader returns nothing rather than throwing when a file is missing,
 * unreadable, empty or not a number. read_integer builds on read_line and integer_in, and reads
 * interrupted by a signal (EINTR) are retried.
 */
#include "results/conditions/kernel_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Accepts only base-10 text used up entirely apart from trailing blanks: "42\n" gives 42, while
// "42x", "" and out-of-range text (strtoll sets ERANGE) give nothing. errno is cleared first so
// that a stale error from an earlier call is not taken for this one's.
std::optional<long long> integer_in(const char* text) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  while (end != nullptr && *end != '\0' && blank(*end)) ++end;
  if (errno != 0 || end == text || *end != '\0') return std::nullopt;
  return value;
}

}  // namespace

// Only one read of up to 4096 bytes is examined, so a first line longer than that is cut at the
// buffer's end. The descriptor is closed before the text is looked at.
std::optional<std::string> read_line(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) < 0 && errno == EINTR) {
  }
  close(fd);
  if (got <= 0) return std::nullopt;
  // The line ends at the first newline or at the last byte read, and blanks are trimmed at both
  // ends: "  performance \n" gives "performance".
  size_t end = 0;
  while (end < static_cast<size_t>(got) && buffer[end] != '\n') ++end;
  size_t begin = 0;
  while (begin < end && blank(buffer[begin])) ++begin;
  while (end > begin && blank(buffer[end - 1])) --end;
  if (end == begin) return std::nullopt;
  return std::string(buffer + begin, end - begin);
}

std::optional<long long> read_integer(const std::filesystem::path& file) {
  const std::optional<std::string> line = read_line(file);
  return line ? integer_in(line->c_str()) : std::nullopt;
}

bool reread_text(int fd, std::string& text) {
  // One read from the start: a proc file is made afresh for every read, and a
  // read at an offset makes it again up to there. A buffer the text fills is
  // too small to know the text ended; it grows and the read is made again.
  text.resize(std::max<size_t>(text.capacity(), 4096));
  for (;;) {
    const ssize_t got = pread(fd, &text[0], text.size(), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    // A read shorter than the buffer means the whole text fitted. With 4096 bytes of room, 3000
    // read leaves the text at 3000 bytes, while exactly 4096 read doubles the room to 8192 and
    // reads again from offset 0.
    if (static_cast<size_t>(got) < text.size()) {
      text.resize(static_cast<size_t>(got));
      return true;
    }
    text.resize(2 * text.size());
  }
}

// At most 63 bytes are read, so the buffer keeps room for the terminating NUL that integer_in
// needs.
std::optional<long long> reread_integer(int fd) {
  char buffer[64];
  ssize_t got;
  while ((got = pread(fd, buffer, sizeof buffer - 1, 0)) < 0 && errno == EINTR) {
  }
  if (got <= 0) return std::nullopt;
  buffer[got] = '\0';
  return integer_in(buffer);
}

// Reads until end of file, until an error, or until the text has reached `limit`. The check comes
// before each read, so the text can pass the limit by up to one 64 KiB read. EINTR restarts the
// read; any other error discards what was read.
std::optional<std::string> read_text(const std::filesystem::path& file, size_t limit) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[65536];
  ssize_t got = 0;
  while (text.size() < limit && ((got = read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)))
    if (got > 0) text.append(buffer, static_cast<size_t>(got));
  close(fd);
  if (got < 0) return std::nullopt;
  return text;
}

// Names are compared on their first prefix.size() characters, so an empty prefix takes every
// entry. An error opening or advancing the iterator ends the listing with what was found so far,
// and the sort makes the order independent of the directory's own.
std::vector<std::filesystem::path> entries(const std::filesystem::path& folder, const std::string& prefix) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().filename().string().compare(0, prefix.size(), prefix) == 0) found.push_back(it->path());
  std::sort(found.begin(), found.end());
  return found;
}

// Parses single numbers and ranges separated by commas: "0-3,8" gives 0, 1, 2, 3, 8. A missing
// number, a descending range such as "3-1", any other separator (a trailing newline included) or a
// number reaching 2^20 empties the whole list. A trailing comma is accepted because the loop then
// ends.
std::vector<int> parse_processor_list(const std::string& text) {
  std::vector<int> processors;
  size_t at = 0;
  auto number = [&](int& value) {
    if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
    long long parsed = 0;
    // Digits stop being taken once the value reaches 2^20 (1048576), which keeps `parsed` from
    // overflowing; the return then reports failure.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && parsed < 1 << 20)
      parsed = parsed * 10 + (text[at++] - '0');
    value = static_cast<int>(parsed);
    return parsed < 1 << 20;
  };
  while (at < text.size()) {
    int first = 0, last = 0;
    if (!number(first)) return {};
    last = first;
    if (at < text.size() && text[at] == '-') {
      ++at;
      if (!number(last) || last < first) return {};
    }
    for (int processor = first; processor <= last; ++processor) processors.push_back(processor);
    if (at < text.size() && text[at] != ',') return {};
    if (at < text.size()) ++at;
  }
  return processors;
}

std::filesystem::path processor_folder(const std::filesystem::path& root, int processor) {
  return root / "sys/devices/system/cpu" / ("cpu" + std::to_string(processor));
}
