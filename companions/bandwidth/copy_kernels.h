#pragma once
#include <cstddef>

// Copies `bytes` bytes from src to dst (not overlapping) with non-temporal
// stores, so the destination lines go to memory without being read first.
// Any size and alignment: the unaligned head and the tail are copied plainly.
// Ends with a store fence, so the data is visible to other threads once the
// caller has synchronised with them.

// 128-bit SSE2 loads and streaming stores; runs on every x86-64 processor.
void stream_copy_xmm(void* dst, const void* src, size_t bytes);

// 256-bit AVX loads and streaming stores. Call only when avx_usable() is true:
// the processor would stop the program on the first AVX instruction otherwise.
void stream_copy_ymm(void* dst, const void* src, size_t bytes);

// True when the processor and the operating system both support AVX.
bool avx_usable();
