/*
 * Gathers what a record says about its machine. It reads /proc/cpuinfo and /proc/meminfo whole
 * into strings, picks values from their "key: value" lines with one shared scanner, and adds
 * uname's host name and kernel release and the hashed machine id. The parsers take text rather
 * than paths; only this_machine feeds them from the system.
 */
#include "results/record/machine.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "results/record/machine_id.h"

namespace {

// A file that cannot be opened gives an empty string, which every parser below reads as having no
// entries.
std::string whole_file(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The value of each "key<blanks>: value" line whose key is `key`, in order.
template <typename Each>
void for_each_value(const std::string& text, const std::string& key, Each each) {
  // The callback returns whether to go on: false stops the scan after that value, so first-match
  // lookups read no further.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    // Blanks before the colon are dropped, so "model name\t: x" matches "model name"; an all-blank
    // name becomes empty, since npos + 1 wraps to 0.
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name == key && !each(line.substr(colon + 1))) return;
  }
}

// Drops leading and trailing blanks and makes each run of spaces and tabs one space, e.g. "
// Intel\t\t Core " becomes "Intel Core".
std::string tidy(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

std::string processor_model(const std::string& cpuinfo) {
  std::string model;
  for_each_value(cpuinfo, "model name", [&](const std::string& value) {
    model = tidy(value);
    return false;
  });
  return model;
}

int processor_count(const std::string& cpuinfo) {
  int count = 0;
  for_each_value(cpuinfo, "processor", [&](const std::string&) {
    ++count;
    return true;
  });
  return count;
}

// For " 16384000 kB", strtoull skips the leading blank and stops at " kB", which tidies to "kB",
// giving 16384000 * 1024 bytes; any other unit or no number leaves 0.
uint64_t memory_total_bytes(const std::string& meminfo) {
  uint64_t bytes = 0;
  for_each_value(meminfo, "MemTotal", [&](const std::string& value) {
    char* end = nullptr;
    const unsigned long long kib = std::strtoull(value.c_str(), &end, 10);
    if (end != value.c_str() && tidy(end) == "kB") bytes = kib * 1024;
    return false;
  });
  return bytes;
}

Machine this_machine() {
  Machine machine;
  const std::string cpuinfo = whole_file("/proc/cpuinfo");
  machine.processor = processor_model(cpuinfo);
  machine.processors = processor_count(cpuinfo);
  // Falls back to the online processor count when cpuinfo is unreadable or lists no "processor"
  // lines.
  if (machine.processors == 0) machine.processors = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  machine.memory_bytes = memory_total_bytes(whole_file("/proc/meminfo"));
  utsname names{};
  // If uname fails, host and kernel stay empty.
  if (uname(&names) == 0) {
    machine.host = names.nodename;
    machine.kernel = names.release;
  }
  machine.id = machine_id("/");
  return machine;
}
