/*
 * Picks the copy buffer size from the cache and the free memory, and reads the free physical
 * memory from sysconf.
 */
#include "companions/bandwidth/buffer_size.h"

#include <unistd.h>

#include <algorithm>

namespace {

constexpr size_t mib = size_t{1} << 20;
// Large beside any cache of today's desktops, for when the cache is unknown.
constexpr size_t unknown_cache_bytes = 512 * mib;
constexpr size_t smallest_bytes = 16 * mib;

}  // namespace

BufferSize automatic_buffer_size(size_t cache_bytes, size_t free_bytes) {
  BufferSize size{unknown_cache_bytes, false};
  // Rounds twice the cache up to whole MiB, with a floor of 16 MiB; for example, a 36 MiB cache
  // gives 72 MiB, and a 4 MiB cache gives 8 MiB, raised to 16.
  if (cache_bytes > 0) size.bytes = std::max((2 * cache_bytes + mib - 1) / mib * mib, smallest_bytes);
  if (free_bytes > 0 && size.bytes > free_bytes / 4) {
    // A quarter of the free memory, rounded down to whole MiB but never below 1 MiB.
    size.bytes = std::max(mib, free_bytes / 4 / mib * mib);
    size.limited_by_memory = true;
  }
  return size;
}

size_t free_memory_bytes() {
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  return pages > 0 && page_size > 0 ? static_cast<size_t>(pages) * static_cast<size_t>(page_size) : 0;
}
