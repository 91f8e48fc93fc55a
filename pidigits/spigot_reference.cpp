#include "pidigits/reference_pass.h"
#include "pidigits/spigot_passes.h"

// The pass arithmetic is 64-bit on x86-64 and 32-bit on the 32-bit Windows
// build; both give the same results because v stays near or below 40 times the
// cell's position, far from 2^31 for any run the cell array can hold.
void reference_passes(uint32_t* a, uint32_t cells, bool first, int count, int64_t* out) {
#ifdef _WIN32
  run_reference_passes<int32_t>(a, cells, first, count, out);
#else
  run_reference_passes<int64_t>(a, cells, first, count, out);
#endif
}
