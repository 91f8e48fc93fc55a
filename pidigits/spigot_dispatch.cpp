/*
 * Maps engine names to pass functions, offering a vector engine only when the processor reports
 * its features, and picks the widest one available.
 */
#include <cstring>
#include <initializer_list>

#include "pidigits/spigot_fast.h"
#include "pidigits/vector_support.h"

PassBatchFn pass_engine(const char* name) {
  // The processor's features are read once, on the first call, and kept in the static.
  static const VectorSupport cpu = vector_support(read_cpuid_words());
  if (std::strcmp(name, "reference") == 0) return reference_passes;
  if (std::strcmp(name, "portable") == 0) return portable_passes;
  if (std::strcmp(name, "sse2") == 0 && cpu.sse2) return sse2_passes;
  if (std::strcmp(name, "avx2") == 0 && cpu.avx2_fma) return avx2_passes;
  if (std::strcmp(name, "avx512") == 0 && cpu.avx512f) return avx512_passes;
  return nullptr;
}

const char* best_engine_name() {
  // The widest vectors are tried first, and portable is the answer when none is supported.
  for (const char* name : {"avx512", "avx2", "sse2"}) {
    if (pass_engine(name) != nullptr) return name;
  }
  return "portable";
}

PassBatchFn best_passes() { return pass_engine(best_engine_name()); }

PassBlockFn block_pass_engine(const char* name) {
  if (std::strcmp(name, "portable") == 0) return portable_block_passes;
  // The lookup goes through pass_engine, so the same feature checks apply; "reference" and unknown
  // names give nullptr.
  const PassBatchFn whole = pass_engine(name);
  if (whole == sse2_passes) return sse2_block_passes;
  if (whole == avx2_passes) return avx2_block_passes;
  if (whole == avx512_passes) return avx512_block_passes;
  return nullptr;
}

PassBlockFn best_block_passes() { return block_pass_engine(best_engine_name()); }
