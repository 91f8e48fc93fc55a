/*
 * Finds the machine's total last-level cache. It first picks cpu0's highest non-instruction cache
 * index in sysfs, then multiplies its size by the number of distinct sharing lists across
 * processors. It falls back to sysconf's level 3 or level 2 size when sysfs gives nothing.
 */
#include "companions/bandwidth/cache_size.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace {

std::string read_word(const std::string& path) {
  std::ifstream in(path);
  std::string word;
  in >> word;
  return word;
}

std::string cache_dir(int cpu, int index) {
  return "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/cache/index" + std::to_string(index) + "/";
}

size_t from_sysfs() {
  int best_index = -1;
  int best_level = 0;
  // Indexes are read until one has no level file; read_word returns an empty word for a missing
  // file.
  for (int index = 0; index < 16; ++index) {
    const std::string dir = cache_dir(0, index);
    const std::string level = read_word(dir + "level");
    if (level.empty()) break;
    if (read_word(dir + "type") == "Instruction") continue;
    // The strict comparison keeps the first index found at the highest level.
    if (std::atoi(level.c_str()) > best_level) {
      best_level = std::atoi(level.c_str());
      best_index = index;
    }
  }
  if (best_index < 0) return 0;
  const size_t one_cache = parse_cache_size(read_word(cache_dir(0, best_index) + "size").c_str());

  // Processors that share one cache list the same set; count the sets.
  std::set<std::string> distinct;
  const long processors = sysconf(_SC_NPROCESSORS_CONF);
  for (int cpu = 0; cpu < processors; ++cpu) {
    // Processors with no readable list are skipped rather than counted.
    const std::string shared = read_word(cache_dir(cpu, best_index) + "shared_cpu_list");
    if (!shared.empty()) distinct.insert(shared);
  }
  // For example, two distinct lists of a 32 MiB cache give 64 MiB.
  return one_cache * (distinct.empty() ? 1 : distinct.size());
}

}  // namespace

size_t parse_cache_size(const char* text) {
  char* end = nullptr;
  const unsigned long long number = std::strtoull(text, &end, 10);
  // No digits at all means the text is malformed.
  if (end == text) return 0;
  const std::string unit = end;
  if (unit.empty()) return number;
  if (unit == "K") return number << 10;
  if (unit == "M") return number << 20;
  if (unit == "G") return number << 30;
  // Any other suffix, such as "KB", is treated as malformed and gives 0.
  return 0;
}

size_t last_level_cache_bytes() {
  if (const size_t bytes = from_sysfs()) return bytes;
  // Used only when sysfs yields 0; the first positive sysconf answer wins.
  for (const int name : {_SC_LEVEL3_CACHE_SIZE, _SC_LEVEL2_CACHE_SIZE}) {
    const long bytes = sysconf(name);
    if (bytes > 0) return static_cast<size_t>(bytes);
  }
  return 0;
}
