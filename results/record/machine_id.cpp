#include "results/record/machine_id.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// FNV-1a, 64 bits: the id needs to be stable and unlike others'. It is not
// the keyed cryptographic hash machine-id(5) suggests, but with 128 random
// bits in and 64 out, each hash stands for 2^64 ids, so it gives none away.
uint64_t fnv1a(const std::string& bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string first_line(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

std::string machine_id_hash(const std::string& machine_id_text) {
  std::string id = machine_id_text;
  if (!id.empty() && id.back() == '\n') id.pop_back();
  if (id.size() != 32) return "";
  for (const char c : id)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return "";
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fnv1a("quorvist:" + id)));
  return text;
}

std::string machine_id(const std::filesystem::path& root) {
  for (const char* file : {"etc/machine-id", "var/lib/dbus/machine-id"}) {
    const std::string hash = machine_id_hash(first_line(root / file));
    if (!hash.empty()) return hash;
  }
  return "";
}
