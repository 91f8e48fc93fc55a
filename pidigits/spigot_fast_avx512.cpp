#include "pidigits/spigot_fast.h"

// GCC 12's AVX-512 headers trip this warning on their own undefined-vector
// placeholders (GCC bug 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#define FAST_TARGET __attribute__((target("avx512f")))

namespace {

struct Avx512 {
  using V = __m512d;
  static constexpr int lanes = 8;
  // How many steps a vector takes each time its cells and carries are in
  // registers. Two halve the stack traffic with eight vector registers
  // (0.194 -> 0.137 ns a cell update on a Zen 5 held to eight), but cost a
  // tenth with all 32, where one step at a time keeps every chain busy.
  static constexpr int steps_per_visit = eight_vector_registers ? 2 : 1;

  static FAST_TARGET V set1(double x) { return _mm512_set1_pd(x); }
  static FAST_TARGET V iota(double base) {
    return _mm512_add_pd(_mm512_set1_pd(base), _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7));
  }
  static FAST_TARGET V add(V x, V y) { return _mm512_add_pd(x, y); }
  static FAST_TARGET V mul(V x, V y) { return _mm512_mul_pd(x, y); }
  static FAST_TARGET V max(V x, V y) { return _mm512_max_pd(x, y); }
  // x < y ? when_less : otherwise, lane by lane.
  static FAST_TARGET V select_lt(V x, V y, V when_less, V otherwise) {
    return _mm512_mask_blend_pd(_mm512_cmp_pd_mask(x, y, _CMP_LT_OQ), otherwise, when_less);
  }
  static FAST_TARGET V fmadd(V x, V y, V z) { return _mm512_fmadd_pd(x, y, z); }
  static FAST_TARGET V fnmadd(V x, V y, V z) { return _mm512_fnmadd_pd(x, y, z); }
  static FAST_TARGET V floor(V x) {
    return _mm512_roundscale_pd(x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  }
  static FAST_TARGET V loadu(const double* p) { return _mm512_loadu_pd(p); }
  static FAST_TARGET void storeu(double* p, V x) { _mm512_storeu_pd(p, x); }
  static FAST_TARGET V load_cells(const uint32_t* p) {
    return _mm512_cvtepi32_pd(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  }
  static FAST_TARGET void store_cells(uint32_t* p, V x) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm512_cvttpd_epi32(x));
  }
  // Lanes move up by one; lane 0 takes the top lane of `from`.
  static FAST_TARGET V shift_in(V x, V from) {
    return _mm512_castsi512_pd(
        _mm512_alignr_epi64(_mm512_castpd_si512(x), _mm512_castpd_si512(from), 7));
  }
};

}  // namespace

#include "pidigits/spigot_fast_wavefront.h"

void avx512_passes(uint32_t* a, uint32_t cells, bool first, int count, int64_t* out) {
  wavefront_passes<Avx512, 8>(a, cells, first, count, out);
}

void avx512_block_passes(uint32_t* a, uint32_t lo, uint32_t hi, int count,
                         const int64_t* carry_in, int64_t* carry_out) {
  wavefront_block_passes<Avx512, 8>(a, lo, hi, count, carry_in, carry_out);
}

PassBatchFn avx512_passes_in_flight(int passes) {
  switch (passes) {
    case 8: return wavefront_passes<Avx512, 1>;
    case 16: return wavefront_passes<Avx512, 2>;
    case 32: return wavefront_passes<Avx512, 4>;
    case 64: return wavefront_passes<Avx512, 8>;
    default: return nullptr;
  }
}
