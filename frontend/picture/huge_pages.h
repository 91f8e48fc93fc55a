#pragma once
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace picture {

// Asks for pages of 2 MiB, where the system gives them on request, for the
// whole ones inside a block not yet touched. The first touch of fresh memory
// costs more than a large picture's decoding on some machines (virtual
// machines most): a twenty-four-megapixel image takes about fifty faults
// instead of twenty-three thousand. Advice only: without it the pages come
// in their ordinary size.
inline void advise_huge_pages(const void* block, size_t bytes) {
  constexpr uintptr_t huge_page = uintptr_t(2) << 20;
  const uintptr_t start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t first = (start + huge_page - 1) & ~(huge_page - 1);
  const uintptr_t end = (start + bytes) & ~(huge_page - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace picture
