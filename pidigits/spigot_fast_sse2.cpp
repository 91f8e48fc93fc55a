#include "pidigits/spigot_fast.h"

#include <emmintrin.h>

#define FAST_TARGET __attribute__((target("sse2")))

namespace {

// Two passes a vector, and neither FMA nor a rounding instruction: every
// product and sum of the update is an integer below 2^31, so plain multiplies
// and adds stay exact, and the quotient, positive and below 2^31, is floored
// by truncating to 32-bit integers and back.
struct Sse2 {
  using V = __m128d;
  static constexpr int lanes = 2;
  // One step at a time: visiting two (see spigot_fast_wavefront.h) was slower
  // with eight vector registers (0.92 -> 0.77 of the x86-64 build's speed).
  static constexpr int steps_per_visit = 1;

  static FAST_TARGET V set1(double x) { return _mm_set1_pd(x); }
  static FAST_TARGET V iota(double base) { return _mm_setr_pd(base, base + 1); }
  static FAST_TARGET V add(V x, V y) { return _mm_add_pd(x, y); }
  static FAST_TARGET V mul(V x, V y) { return _mm_mul_pd(x, y); }
  static FAST_TARGET V max(V x, V y) { return _mm_max_pd(x, y); }
  // x < y ? when_less : otherwise, lane by lane (SSE2 has no blend).
  static FAST_TARGET V select_lt(V x, V y, V when_less, V otherwise) {
    const V less = _mm_cmplt_pd(x, y);
    return _mm_or_pd(_mm_and_pd(less, when_less), _mm_andnot_pd(less, otherwise));
  }
  static FAST_TARGET V fmadd(V x, V y, V z) { return _mm_add_pd(_mm_mul_pd(x, y), z); }
  static FAST_TARGET V fnmadd(V x, V y, V z) { return _mm_sub_pd(z, _mm_mul_pd(x, y)); }
  static FAST_TARGET V floor(V x) { return _mm_cvtepi32_pd(_mm_cvttpd_epi32(x)); }
  static FAST_TARGET V loadu(const double* p) { return _mm_loadu_pd(p); }
  static FAST_TARGET void storeu(double* p, V x) { _mm_storeu_pd(p, x); }
  static FAST_TARGET V load_cells(const uint32_t* p) {
    return _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
  static FAST_TARGET void store_cells(uint32_t* p, V x) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_cvttpd_epi32(x));
  }
  // Lanes move up by one; lane 0 takes the top lane of `from`.
  static FAST_TARGET V shift_in(V x, V from) { return _mm_shuffle_pd(from, x, 0b01); }
};

}  // namespace

#include "pidigits/spigot_fast_wavefront.h"

void sse2_passes(uint32_t* a, uint32_t cells, bool first, int count, int64_t* out) {
  wavefront_passes<Sse2, 8>(a, cells, first, count, out);
}

void sse2_block_passes(uint32_t* a, uint32_t lo, uint32_t hi, int count,
                       const int64_t* carry_in, int64_t* carry_out) {
  wavefront_block_passes<Sse2, 16>(a, lo, hi, count, carry_in, carry_out);
}

PassBatchFn sse2_passes_in_flight(int passes) {
  switch (passes) {
    case 8: return wavefront_passes<Sse2, 4>;
    case 16: return wavefront_passes<Sse2, 8>;
    case 32: return wavefront_passes<Sse2, 16>;
    case 64: return wavefront_passes<Sse2, 32>;
    default: return nullptr;
  }
}
