// Which vector engines a processor and its operating system allow, from the
// CPUID and XCR0 words of processors and systems that differ in one respect.
#include <gtest/gtest.h>

#include "pidigits/vector_support.h"

namespace {

constexpr uint32_t sse2 = 1u << 26;           // leaf 1 edx
constexpr uint32_t fma = 1u << 12;            // leaf 1 ecx
constexpr uint32_t osxsave = 1u << 27;        // leaf 1 ecx
constexpr uint32_t avx = 1u << 28;            // leaf 1 ecx
constexpr uint32_t avx2 = 1u << 5;            // leaf 7 ebx
constexpr uint32_t avx512f = 1u << 16;        // leaf 7 ebx
constexpr uint64_t saves_xmm_ymm = 0x7;       // x87, XMM, YMM
constexpr uint64_t saves_xmm_ymm_zmm = 0xe7;  // and opmask, ZMM0-15, ZMM16-31

struct Case {
  const char* what;
  CpuidWords words;
  bool sse2, avx2_fma, avx512f;
};

TEST(VectorSupport, EachEngineNeedsTheProcessorAndTheSystem) {
  const Case cases[] = {
      {"an old processor without SSE2", {0, 0, 0, 0}, false, false, false},
      {"SSE2 alone", {0, sse2, 0, 0}, true, false, false},
      {"AVX2 and FMA, YMM saved",
       {fma | osxsave | avx, sse2, avx2, saves_xmm_ymm}, true, true, false},
      {"AVX2 without FMA", {osxsave | avx, sse2, avx2, saves_xmm_ymm}, true, false, false},
      {"a system that enables no XSAVE: XCR0 unread",
       {fma | avx, sse2, avx2 | avx512f, saves_xmm_ymm_zmm}, true, false, false},
      {"a system that saves XMM but not YMM",
       {fma | osxsave | avx, sse2, avx2, 0x3}, true, false, false},
      {"AVX-512 on a system that saves no ZMM state",
       {fma | osxsave | avx, sse2, avx2 | avx512f, saves_xmm_ymm}, true, true, false},
      {"AVX-512 saved in full",
       {fma | osxsave | avx, sse2, avx2 | avx512f, saves_xmm_ymm_zmm}, true, true, true},
      {"AVX turned off in CPUID, its successors reported",
       {fma | osxsave, sse2, avx2 | avx512f, saves_xmm_ymm_zmm}, true, false, false},
  };
  for (const Case& c : cases) {
    const VectorSupport got = vector_support(c.words);
    EXPECT_EQ(got.sse2, c.sse2) << c.what;
    EXPECT_EQ(got.avx2_fma, c.avx2_fma) << c.what;
    EXPECT_EQ(got.avx512f, c.avx512f) << c.what;
  }
}

}  // namespace
