#pragma once
#include <cstddef>

// The size of each of the two copy buffers when the command line does not
// set it: twice the last-level cache (0 when unknown), so that source and
// destination together are four times the cache and no repetition finds its
// data still cached from the one before; at most a quarter of the free memory
// (0 when unknown), so the two leave half of it to everything else.
struct BufferSize {
  size_t bytes;
  bool limited_by_memory;
};

BufferSize automatic_buffer_size(size_t cache_bytes, size_t free_bytes);

// Free physical memory now, 0 when the system does not say.
size_t free_memory_bytes();
