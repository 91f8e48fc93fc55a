#include <cstring>

#include "pidigits/spigot_fast.h"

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
