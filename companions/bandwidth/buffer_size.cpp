#include "buffer_size.h"

#include <unistd.h>

#include <algorithm>

namespace {

constexpr size_t kMiB = size_t{1} << 20;
// Large beside any cache of today's desktops, for when the cache is unknown.
constexpr size_t kUnknownCacheBytes = 512 * kMiB;
constexpr size_t kSmallestBytes = 16 * kMiB;

}  // namespace

BufferSize automatic_buffer_size(size_t cache_bytes, size_t free_bytes) {
  BufferSize size{kUnknownCacheBytes, false};
  if (cache_bytes > 0) size.bytes = std::max((2 * cache_bytes + kMiB - 1) / kMiB * kMiB, kSmallestBytes);
  if (free_bytes > 0 && size.bytes > free_bytes / 4) {
    size.bytes = std::max(kMiB, free_bytes / 4 / kMiB * kMiB);
    size.limited_by_memory = true;
  }
  return size;
}

size_t free_memory_bytes() {
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  return pages > 0 && page_size > 0 ? static_cast<size_t>(pages) * static_cast<size_t>(page_size) : 0;
}
