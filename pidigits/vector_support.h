#pragma once
#include <cstdint>

// Which vector engines this processor can run. An instruction set counts only
// when the processor has it and the operating system saves its registers on a
// task switch (XCR0, read with XGETBV): a processor with AVX under a system
// that does not save the upper halves would corrupt the engine's lanes.
struct VectorSupport {
  bool sse2 = false;
  bool avx2_fma = false;
  bool avx512f = false;
};

// The CPUID and XCR0 words the decision reads. xcr0 is meaningful only when
// leaf 1 reports OSXSAVE; leaf7_ebx is 0 when the processor has no leaf 7.
struct CpuidWords {
  uint32_t leaf1_ecx = 0;
  uint32_t leaf1_edx = 0;
  uint32_t leaf7_ebx = 0;
  uint64_t xcr0 = 0;
};

// The decision alone, for any processor and system.
VectorSupport vector_support(const CpuidWords& words);

// This processor's words; XGETBV runs only where OSXSAVE says it may.
CpuidWords read_cpuid_words();
