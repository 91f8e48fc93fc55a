#include "pidigits/vector_support.h"

#include <cpuid.h>

namespace {

constexpr uint32_t leaf1_edx_sse2 = 1u << 26;
constexpr uint32_t leaf1_ecx_fma = 1u << 12;
constexpr uint32_t leaf1_ecx_osxsave = 1u << 27;
constexpr uint32_t leaf1_ecx_avx = 1u << 28;
constexpr uint32_t leaf7_ebx_avx2 = 1u << 5;
constexpr uint32_t leaf7_ebx_avx512f = 1u << 16;

// XCR0 state components: XMM and YMM for AVX; opmask, the upper halves of
// ZMM0-15 and ZMM16-31 for AVX-512. A system saves all three AVX-512 parts
// or none, in 32-bit mode too.
constexpr uint64_t xcr0_avx_state = 0x6;
constexpr uint64_t xcr0_avx512_state = 0xe6;

bool has(uint64_t word, uint64_t bits) { return (word & bits) == bits; }

}  // namespace

VectorSupport vector_support(const CpuidWords& w) {
  VectorSupport s;
  s.sse2 = has(w.leaf1_edx, leaf1_edx_sse2);
  const uint64_t xcr0 = has(w.leaf1_ecx, leaf1_ecx_osxsave) ? w.xcr0 : 0;
  const bool avx = has(w.leaf1_ecx, leaf1_ecx_avx) && has(xcr0, xcr0_avx_state);
  s.avx2_fma = avx && has(w.leaf1_ecx, leaf1_ecx_fma) && has(w.leaf7_ebx, leaf7_ebx_avx2);
  s.avx512f = avx && has(w.leaf7_ebx, leaf7_ebx_avx512f) && has(xcr0, xcr0_avx512_state);
  return s;
}

CpuidWords read_cpuid_words() {
  CpuidWords w;
  unsigned eax, ebx, ecx, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return w;
  w.leaf1_ecx = ecx;
  w.leaf1_edx = edx;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) w.leaf7_ebx = ebx;
  if (has(w.leaf1_ecx, leaf1_ecx_osxsave)) {
    uint32_t lo, hi;
    // XGETBV's mnemonic, without the xsave target that _xgetbv would need.
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    w.xcr0 = (uint64_t{hi} << 32) | lo;
  }
  return w;
}
