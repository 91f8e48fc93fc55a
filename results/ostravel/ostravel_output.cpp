/*
 * Parses Ostravel's console output as it arrives, and checks a digits file's form. feed takes
 * chunks of any size and collects the current line. Each carriage return or line feed hands the
 * line to line_ended, which classifies it by its start or by its keys and updates the gathered
 * output. finish processes a last line that had no ending and returns the result.
 */
#include "results/ostravel/ostravel_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace {

// "1,000,000" and the like after `key`; -1 when no such number follows it.
int64_t grouped_after(const std::string& line, const std::string& key) {
  // Only the first occurrence of the key is read.
  const size_t at = line.find(key);
  if (at == std::string::npos) return -1;
  int64_t value = 0;
  bool any = false;
  for (size_t i = at + key.size(); i < line.size(); ++i) {
    const char c = line[i];
    if (c >= '0' && c <= '9') {
      // A number that would overflow int64_t counts as no number.
      if (value > (INT64_MAX - 9) / 10) return -1;
      value = value * 10 + (c - '0');
      any = true;
    } else if (c != ',' || !any) {
      break;
    }
  }
  return any ? value : -1;
}

}  // namespace

void OstravelOutputReader::feed(const char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // A carriage return also ends a line, so progress lines rewritten in place with "\r" are each
    // read. The empty line between "\r" and "\n" matches no key and changes nothing.
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      line_ended();
    } else if (line_.size() < 4096) {
      line_ += bytes[i];
    }
  }
}

void OstravelOutputReader::line_ended() {
  if (line_.rfind("Dumping ", 0) == 0) {
    const int64_t digits = grouped_after(line_, "Dumping ");
    if (digits >= 0) {
      output_.started = true;
      output_.announced_digits = digits;
      // Missing thread counts are stored as 0, not −1.
      output_.threads = std::max<int64_t>(0, grouped_after(line_, "' with "));
    }
  } else if (line_.rfind("Stopped by ", 0) == 0) {
    const int64_t kept = grouped_after(line_, " holds ");
    if (kept >= 0) {
      output_.stopped = true;
      output_.digits_kept = kept;
    }
  } else {
    const int64_t digits = grouped_after(line_, "; Digits-So-Far = ");
    const int64_t rate = grouped_after(line_, "; Digits-Per-Second = ");
    // A progress line counts only when it carries both numbers.
    if (digits >= 0 && rate >= 0) {
      output_.progressed = true;
      output_.digits = digits;
      output_.digits_per_second = rate;
    }
  }
  line_.clear();
}

OstravelOutput OstravelOutputReader::finish() {
  if (!line_.empty()) line_ended();
  return output_;
}

DigitsFile check_digits_file(const std::string& path, int64_t announced_digits) {
  DigitsFile file;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return file;
  file.readable = true;
  static const char digits_start[] = "3.";
  bool form_holds = true;
  int64_t offset = 0;
  char buffer[65536];
  ssize_t got = 0;
  while (form_holds && (got = read(fd, buffer, sizeof buffer)) > 0) {
    for (ssize_t i = 0; i < got && form_holds; ++i, ++offset) {
      const char c = buffer[i];
      // The first two bytes must be "3.". The leading 3 counts as a digit, so "3.14" holds 3
      // digits.
      if (offset < 2) {
        form_holds = c == digits_start[offset];
        if (offset == 0 && form_holds) file.digits = 1;
      } else if (c >= '0' && c <= '9') {
        ++file.digits;
      } else {
        form_holds = false;
      }
    }
  }
  // A read error marks the file unreadable, which also rules out complete.
  if (got < 0) file.readable = false;
  close(fd);
  // Complete needs a positive announced count and at least that many digits in an unbroken "3."
  // form.
  file.complete = file.readable && form_holds && announced_digits > 0 && file.digits >= announced_digits;
  return file;
}
