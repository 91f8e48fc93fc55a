#pragma once
#include <cstdint>
#include <string>

// The machine a measurement ran on, as far as a user without privileges can
// tell from /proc and uname.
struct Machine {
  std::string host;
  std::string processor;  // the model name
  int processors = 0;     // logical processors
  uint64_t memory_bytes = 0;
  std::string kernel;     // the release, e.g. "6.1.0-18-amd64"
  std::string id;         // machine_id(): "" where the machine has none
};

Machine this_machine();

// The first "model name" of /proc/cpuinfo's text, blanks trimmed and runs of
// blanks made one; "" when there is none.
std::string processor_model(const std::string& cpuinfo);

// The number of "processor" entries in /proc/cpuinfo's text.
int processor_count(const std::string& cpuinfo);

// MemTotal of /proc/meminfo's text in bytes; 0 when absent or malformed.
uint64_t memory_total_bytes(const std::string& meminfo);
