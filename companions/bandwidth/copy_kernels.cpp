/*
 * Copies one block with unaligned vector loads and non-temporal stores, in 128-bit and 256-bit
 * forms. Each form copies a plain head up to the store alignment, then streams rounds of four
 * registers, then single registers, and copies the remaining tail plainly. A store fence ends each
 * call. avx_usable tells the caller whether the 256-bit form may run.
 */
#include "companions/bandwidth/copy_kernels.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace {

// Bytes to copy plainly before dst reaches the given alignment.
size_t head_bytes(const void* dst, size_t alignment, size_t bytes) {
  // The mask assumes the alignment is a power of two; for example, dst ending in 0x...04 with 16
  // gives a misalignment of 4 and a head of 12.
  const size_t misalignment = reinterpret_cast<uintptr_t>(dst) & (alignment - 1);
  const size_t head = misalignment == 0 ? 0 : alignment - misalignment;
  // Clamped so a copy shorter than the head does not run past bytes.
  return head < bytes ? head : bytes;
}

}  // namespace

void stream_copy_xmm(void* dst, const void* src, size_t bytes) {
  auto* out = static_cast<char*>(dst);
  const auto* in = static_cast<const char*>(src);
  const size_t head = head_bytes(out, 16, bytes);
  // The streaming stores need an aligned destination, so the head is copied plainly. The source
  // may keep any alignment, since the loads are unaligned.
  std::memcpy(out, in, head);
  out += head;
  in += head;
  bytes -= head;

  // Four registers per round keep enough stores in flight to fill the
  // write-combining buffers.
  for (; bytes >= 64; bytes -= 64, in += 64, out += 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 48));
    _mm_stream_si128(reinterpret_cast<__m128i*>(out), a);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + 16), b);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + 32), c);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + 48), d);
  }
  // For example, 200 bytes at that misalignment leave 188 after the head; two 64-byte rounds leave
  // 60, three 16-byte stores leave 12, and the final memcpy copies those 12.
  for (; bytes >= 16; bytes -= 16, in += 16, out += 16)
    _mm_stream_si128(reinterpret_cast<__m128i*>(out),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
  std::memcpy(out, in, bytes);
  // Streaming stores are weakly ordered; the fence orders them before any later store the caller
  // uses to signal that it is done.
  _mm_sfence();
}

// Only this function is compiled for AVX, so the rest of the program runs on
// any x86-64 processor and can say why it cannot measure instead of crashing.
__attribute__((target("avx"))) void stream_copy_ymm(void* dst, const void* src, size_t bytes) {
  auto* out = static_cast<char*>(dst);
  const auto* in = static_cast<const char*>(src);
  // The same scheme with 32-byte alignment and 128-byte rounds.
  const size_t head = head_bytes(out, 32, bytes);
  std::memcpy(out, in, head);
  out += head;
  in += head;
  bytes -= head;

  for (; bytes >= 128; bytes -= 128, in += 128, out += 128) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 64));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 96));
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out), a);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + 32), b);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + 64), c);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + 96), d);
  }
  for (; bytes >= 32; bytes -= 32, in += 32, out += 32)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)));
  std::memcpy(out, in, bytes);
  _mm_sfence();
}

bool avx_usable() {
  // Initialises the processor data that __builtin_cpu_supports reads, so the answer is valid even
  // when this is called early.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
}
