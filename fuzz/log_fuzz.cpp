// Any bytes as the log: the line reader walked to its end, the probe's
// read-back and the last-line read, each held to what the reader promises.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/report/log_reader.h"
#include "frontend/report/read_back.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The lines the reader gives for these bytes, read until its end flag is set.
std::vector<std::string> walk(const std::string& bytes) {
  report::LogReader reader;
  reader.bytes = bytes;
  std::vector<std::string> lines;
  size_t before = 0;
  while (!reader.end) {
    std::string line = "kept";
    check(report::read_log_line(reader, line));
    // Each line is the next bytes of the log, less a line feed and one carriage return.
    check(line.find('\n') == std::string::npos);
    check(bytes.compare(before, line.size(), line) == 0);
    const size_t after_line = before + line.size();
    check(after_line == bytes.size() || bytes[after_line] == '\n' ||
          (bytes[after_line] == '\r' && after_line + 1 < bytes.size() && bytes[after_line + 1] == '\n'));
    check(reader.position > before);
    before = reader.position;
    lines.push_back(line);
  }
  // Past the end every read fails and leaves the line alone.
  std::string line = "kept";
  check(!report::read_log_line(reader, line) && line == "kept");
  check(reader.position == bytes.size());
  // At most two bytes after the last line feed are left unread.
  if (!bytes.empty()) check(lines.size() <= size_t(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  return lines;
}

// The bytes as a file the read-back can open by name, without touching the disk.
std::string as_file(const uint8_t* data, size_t size, int& fd) {
  fd = memfd_create("log", 0);
  check(fd >= 0);
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    check(n > 0);
    done += size_t(n);
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = bytes.empty() ? std::vector<std::string>() : walk(bytes);

  int fd = -1;
  const std::string path = as_file(data, size, fd);
  state::State s;
  int failures = 0;
  report::read_back_probe(s, path, [&](const std::string&) { ++failures; });
  const std::string* const probe[] = {&s.L1,  &s.L1PRODUCT, &s.L2,  &s.L3,  &s.L4,  &s.L01, &s.L02,
                                      &s.L03, &s.L04,       &s.L05, &s.L06, &s.L07, &s.L08, &s.L09};
  // The n-th line lands in the n-th variable; what the log lacks stays empty,
  // a log of fewer than thirteen lines is reported once, and a log that ends
  // within thirteen lines says it has no level-3 cache.
  for (size_t n = 0; n < 13; ++n) check(*probe[n] == (n < lines.size() ? lines[n] : ""));
  const std::string l09 = lines.empty() ? "" : lines.size() <= 13 ? "L3 cache: NONE" : lines[13];
  check(s.L09 == l09);
  check(failures == (lines.empty() || lines.size() >= 13 ? 0 : 1));

  std::string last = "before";
  report::read_last_line(last, path, [](const std::string&) { std::abort(); });
  check(last == (lines.empty() ? "before" : lines.back()));
  close(fd);
  return 0;
}
