#pragma once
// The vector wavefront, shared by the instruction-set files. Each includes this
// once, after defining FAST_TARGET (its target attribute) and an operations
// struct Ops with V, lanes and the vector operations used below; everything
// here has internal linkage, so no code built for one instruction set can stand
// in for another's at link time.
#include <cstdint>

#include "pidigits/spigot_fast.h"

namespace {

#define FAST_INLINE FAST_TARGET __attribute__((always_inline)) inline

// Lanes of cells lo .. lo+lanes-1 as doubles; cells outside the array read as 0.
template <class Ops>
FAST_INLINE typename Ops::V load_cells(const uint32_t* a, int64_t cells, int64_t lo) {
  if (lo >= 0 && lo + Ops::lanes <= cells) return Ops::load_cells(a + lo);
  alignas(64) uint32_t staged[Ops::lanes];
  for (int j = 0; j < Ops::lanes; ++j) {
    const int64_t c = lo + j;
    staged[j] = c >= 0 && c < cells ? a[c] : 0;
  }
  return Ops::load_cells(staged);
}

// Stores lanes into cells lo .. lo+lanes-1, skipping those outside the array.
template <class Ops>
FAST_INLINE void store_cells(uint32_t* a, int64_t cells, int64_t lo, typename Ops::V v) {
  if (lo >= 0 && lo + Ops::lanes <= cells) {
    Ops::store_cells(a + lo, v);
    return;
  }
  alignas(64) uint32_t staged[Ops::lanes];
  Ops::store_cells(staged, v);
  for (int j = 0; j < Ops::lanes; ++j) {
    const int64_t c = lo + j;
    if (c >= 0 && c < cells) a[c] = staged[j];
  }
}

// Lanes steps of the sweep from step s0. Lane p (pass p of the group) works on
// cell cells-1-s+p at step s: the cell that lane p-1 left one step before, so
// the cells move up one lane per step and the carries stay in their lanes.
// Past the left end the divisor is 1 (i = 1), which keeps each lane's carry, x,
// unchanged; AtLeftEnd clamps i and d for that.
template <class Ops, int K, bool AtLeftEnd>
FAST_INLINE void sweep_block(typename Ops::V (&A)[K], typename Ops::V (&Q)[K], typename Ops::V& in,
                             typename Ops::V& leaving, const typename Ops::V (&lane_offset)[K],
                             const double* recip, int64_t cells, int64_t s0) {
  using V = typename Ops::V;
  constexpr int L = Ops::lanes;
  const V one = Ops::set1(1.0);
  const V ten = Ops::set1(10.0);
  for (int u = 0; u < L; ++u) {
    const int64_t s = s0 + u;
    leaving = Ops::shift_in(leaving, A[K - 1]);
    for (int k = K - 1; k > 0; --k) A[k] = Ops::shift_in(A[k], A[k - 1]);
    A[0] = Ops::shift_in(A[0], in);
    in = Ops::shift_in(in, in);

    const int64_t c0 = cells - 1 - s;  // lane 0's cell
    const V i0 = Ops::set1(static_cast<double>(c0 + 1));
    const V d0 = Ops::set1(static_cast<double>(2 * c0 + 1));
    for (int k = 0; k < K; ++k) {
      V i = Ops::add(i0, lane_offset[k]);
      V d = Ops::add(d0, Ops::add(lane_offset[k], lane_offset[k]));
      if (AtLeftEnd) {
        i = Ops::max(i, one);
        d = Ops::max(d, one);
      }
      const V r = Ops::loadu(recip + c0 + k * L);
      const V v = Ops::fmadd(A[k], ten, Ops::mul(Q[k], i));
      Q[k] = Ops::floor(Ops::mul(v, r));
      A[k] = Ops::fnmadd(Q[k], d, v);
    }
  }
}

// K vectors of passes (K * lanes passes) in one sweep over the cells.
template <class Ops, int K>
FAST_TARGET void wavefront_sweep(uint32_t* a, uint32_t cell_count, const double* recip,
                                 int64_t* out) {
  using V = typename Ops::V;
  constexpr int L = Ops::lanes;
  constexpr int G = K * L;
  const int64_t cells = cell_count;

  V A[K], Q[K], lane_offset[K];
  for (int k = 0; k < K; ++k) {
    A[k] = Ops::set1(0.0);
    Q[k] = Ops::set1(0.0);
    lane_offset[k] = Ops::iota(static_cast<double>(k * L));
  }
  V in = Ops::set1(0.0);
  V leaving = Ops::set1(0.0);

  // The last lane leaves cell 0 at step cells+G-2; one more step shifts it out.
  const int64_t steps = cells + G;
  for (int64_t s0 = 0; s0 < steps; s0 += L) {
    // Cells entering lane 0 in this block, lowest first.
    const int64_t lo = cells - s0 - L;
    in = load_cells<Ops>(a, cells, lo);
    if (lo >= 0) {
      sweep_block<Ops, K, false>(A, Q, in, leaving, lane_offset, recip, cells, s0);
    } else {
      sweep_block<Ops, K, true>(A, Q, in, leaving, lane_offset, recip, cells, s0);
    }
    // The cells that left the last lane in this block, final for the group.
    store_cells<Ops>(a, cells, lo + G, leaving);
  }

  alignas(64) double x[G];
  for (int k = 0; k < K; ++k) Ops::storeu(x + k * L, Q[k]);
  for (int p = 0; p < G; ++p) out[p] = static_cast<int64_t>(x[p]);
}

// A batch in groups of K * lanes passes; what does not fill a group goes to
// the portable engine.
template <class Ops, int K>
FAST_TARGET void wavefront_passes(uint32_t* a, uint32_t cells, bool first, int count,
                                  int64_t* out) {
  constexpr int G = K * Ops::lanes;
  if (cells > fast_cell_capacity) {
    reference_passes(a, cells, first, count, out);
    return;
  }
  const double* recip = reciprocal_table(cells);
  int done = 0;
  if (count >= G && first) {
    // The run's first pass reads every cell as 2.
    for (uint32_t c = 0; c < cells; ++c) a[c] = 2;
  }
  for (; done + G <= count; done += G) wavefront_sweep<Ops, K>(a, cells, recip, out + done);
  if (done < count) portable_passes(a, cells, first && done == 0, count - done, out + done);
}

#undef FAST_INLINE

}  // namespace
