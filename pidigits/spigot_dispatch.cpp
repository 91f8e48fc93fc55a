#include <cstring>

#include "spigot_fast.h"

PassBatchFn pass_engine(const char* name) {
  if (std::strcmp(name, "reference") == 0) return reference_passes;
  if (std::strcmp(name, "portable") == 0) return portable_passes;
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (std::strcmp(name, "avx2") == 0 && __builtin_cpu_supports("avx2") &&
      __builtin_cpu_supports("fma")) {
    return avx2_passes;
  }
  if (std::strcmp(name, "avx512") == 0 && __builtin_cpu_supports("avx512f")) return avx512_passes;
#endif
  return nullptr;
}

PassBatchFn best_passes() {
  if (PassBatchFn passes = pass_engine("avx512")) return passes;
  if (PassBatchFn passes = pass_engine("avx2")) return passes;
  return portable_passes;
}

PassBlockFn block_pass_engine(const char* name) {
  if (std::strcmp(name, "portable") == 0) return portable_block_passes;
#if defined(__x86_64__)
  const PassBatchFn whole = pass_engine(name);
  if (whole == avx2_passes) return avx2_block_passes;
  if (whole == avx512_passes) return avx512_block_passes;
#endif
  return nullptr;
}

PassBlockFn best_block_passes() {
  if (PassBlockFn passes = block_pass_engine("avx512")) return passes;
  if (PassBlockFn passes = block_pass_engine("avx2")) return passes;
  return portable_block_passes;
}
