#pragma once
#include <cstddef>

// Total bytes of last-level cache on the machine: the size of cpu0's highest
// data or unified cache times the number of distinct caches of that level
// (from sysfs), else what the C library reports for level 3 or level 2.
// 0 when nothing tells.
size_t last_level_cache_bytes();

// Parses a sysfs cache size such as "32768K" or "1M"; 0 when malformed.
size_t parse_cache_size(const char* text);
