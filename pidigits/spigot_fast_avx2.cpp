/*
 * Supplies four-lane double operations on AVX2 and FMA to the shared wavefront template, and
 * instantiates it for the whole-array, block and measuring entry points. The target attribute lets
 * each operation use those instructions whatever the file's compile flags, so they must only run
 * where the features exist.
 */
#include "pidigits/spigot_fast.h"

#include <immintrin.h>

#define FAST_TARGET __attribute__((target("avx2,fma")))

namespace {

struct Avx2 {
  using V = __m256d;
  static constexpr int lanes = 4;
  // One step at a time: visiting two (see spigot_fast_wavefront.h) gained
  // nothing that stood out of the noise with eight vector registers.
  static constexpr int steps_per_visit = 1;

  static FAST_TARGET V set1(double x) { return _mm256_set1_pd(x); }
  static FAST_TARGET V iota(double base) {
    // Lane i holds base + i; base 8 gives 8, 9, 10, 11.
    return _mm256_add_pd(_mm256_set1_pd(base), _mm256_setr_pd(0, 1, 2, 3));
  }
  static FAST_TARGET V add(V x, V y) { return _mm256_add_pd(x, y); }
  static FAST_TARGET V mul(V x, V y) { return _mm256_mul_pd(x, y); }
  static FAST_TARGET V max(V x, V y) { return _mm256_max_pd(x, y); }
  // x < y ? when_less : otherwise, lane by lane.
  static FAST_TARGET V select_lt(V x, V y, V when_less, V otherwise) {
    // The ordered compare is false wherever either value is NaN, so such lanes take `otherwise`.
    return _mm256_blendv_pd(otherwise, when_less, _mm256_cmp_pd(x, y, _CMP_LT_OQ));
  }
  static FAST_TARGET V fmadd(V x, V y, V z) { return _mm256_fmadd_pd(x, y, z); }
  static FAST_TARGET V fnmadd(V x, V y, V z) { return _mm256_fnmadd_pd(x, y, z); }
  static FAST_TARGET V floor(V x) { return _mm256_floor_pd(x); }
  static FAST_TARGET V loadu(const double* p) { return _mm256_loadu_pd(p); }
  static FAST_TARGET void storeu(double* p, V x) { _mm256_storeu_pd(p, x); }
  static FAST_TARGET V load_cells(const uint32_t* p) {
    // Only 16 bytes, four 32-bit cells, are read, and each widens exactly to a double.
    return _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  static FAST_TARGET void store_cells(uint32_t* p, V x) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_cvttpd_epi32(x));
  }
  // Lanes move up by one; lane 0 takes the top lane of `from`.
  static FAST_TARGET V shift_in(V x, V from) {
    // The rotation puts lane 3 in lane 0, so x becomes x3, x0, x1, x2; the blend's bit 0 then
    // swaps x3 for from's lane 3.
    const V x_rotated = _mm256_permute4x64_pd(x, _MM_SHUFFLE(2, 1, 0, 3));
    const V from_rotated = _mm256_permute4x64_pd(from, _MM_SHUFFLE(2, 1, 0, 3));
    return _mm256_blend_pd(x_rotated, from_rotated, 0b0001);
  }
};

}  // namespace

#include "pidigits/spigot_fast_wavefront.h"

void avx2_passes(uint32_t* a, uint32_t cells, bool first, int count, int64_t* out) {
  // Sixteen vectors of four lanes give 64 passes in flight, the same as avx2_passes_in_flight(64).
  wavefront_passes<Avx2, 16>(a, cells, first, count, out);
}

void avx2_block_passes(uint32_t* a, uint32_t lo, uint32_t hi, int count,
                       const int64_t* carry_in, int64_t* carry_out) {
  wavefront_block_passes<Avx2, 16>(a, lo, hi, count, carry_in, carry_out);
}

PassBatchFn avx2_passes_in_flight(int passes) {
  switch (passes) {
    case 8: return wavefront_passes<Avx2, 2>;
    case 16: return wavefront_passes<Avx2, 4>;
    case 32: return wavefront_passes<Avx2, 8>;
    case 64: return wavefront_passes<Avx2, 16>;
    default: return nullptr;
  }
}
