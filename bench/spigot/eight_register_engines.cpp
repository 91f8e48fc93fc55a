/*
 * Looks up an engine by name and, for a nonzero passes_in_flight, returns instead the sse2, avx2
 * or avx512 variant running that many passes in flight.
 */
#include "bench/spigot/eight_register_engines.h"

#include <cstring>

#include "pidigits/spigot_fast.h"

extern "C" __attribute__((visibility("default"))) PassBatchFn eight_register_engine(
    const char* name, int passes_in_flight) {
  PassBatchFn engine = pass_engine(name);
  if (engine == nullptr || passes_in_flight == 0) return engine;
  if (std::strcmp(name, "sse2") == 0) return sse2_passes_in_flight(passes_in_flight);
  if (std::strcmp(name, "avx2") == 0) return avx2_passes_in_flight(passes_in_flight);
  if (std::strcmp(name, "avx512") == 0) return avx512_passes_in_flight(passes_in_flight);
  // Any other name, such as reference or portable, gives nullptr once a nonzero depth is asked
  // for.
  return nullptr;
}
