#pragma once
// The vector wavefront, shared by the instruction-set files. Each includes this
// once, after defining FAST_TARGET (its target attribute) and an operations
// struct Ops with V, lanes and the vector operations used below; everything
// here has internal linkage, so no code built for one instruction set can stand
// in for another's at link time.
#include <cstddef>
#include <cstdint>

#include "pidigits/spigot_fast.h"

namespace {

#define FAST_INLINE FAST_TARGET __attribute__((always_inline)) inline

// Cell positions are pointer-sized: they stay within a group of passes of the
// array, far inside 32 bits, and the 32-bit build has no registers to spare
// for 64-bit counters.

// Lanes of cells from .. from+lanes-1 as doubles; cells outside the block
// lo .. hi-1 read as 0 (those of a neighbouring block may be changing).
template <class Ops>
FAST_INLINE typename Ops::V load_cells(const uint32_t* a, std::ptrdiff_t lo, std::ptrdiff_t hi,
                                       std::ptrdiff_t from) {
  if (from >= lo && from + Ops::lanes <= hi) return Ops::load_cells(a + from);
  alignas(64) uint32_t staged[Ops::lanes];
  for (int j = 0; j < Ops::lanes; ++j) {
    const std::ptrdiff_t c = from + j;
    staged[j] = c >= lo && c < hi ? a[c] : 0;
  }
  return Ops::load_cells(staged);
}

// Stores lanes into cells from .. from+lanes-1, skipping those outside the block.
template <class Ops>
FAST_INLINE void store_cells(uint32_t* a, std::ptrdiff_t lo, std::ptrdiff_t hi,
                             std::ptrdiff_t from, typename Ops::V v) {
  if (from >= lo && from + Ops::lanes <= hi) {
    Ops::store_cells(a + from, v);
    return;
  }
  alignas(64) uint32_t staged[Ops::lanes];
  Ops::store_cells(staged, v);
  for (int j = 0; j < Ops::lanes; ++j) {
    const std::ptrdiff_t c = from + j;
    if (c >= lo && c < hi) a[c] = staged[j];
  }
}

// Lanes steps of the sweep over the block lo .. hi-1 from step s0. Lane p
// (pass p of the group) works on cell hi-1-s+p at step s: the cell that lane
// p-1 left one step before, so the cells move up one lane per step and the
// carries stay in their lanes.
// At an Edge some lanes are outside the block: one that has not reached it yet
// holds the carry coming in from the right, and one that has passed cell lo
// keeps the carry it left with. What such lanes compute is never stored.
// Left of cell 0 the divisor is clamped to 1 (i = 1), which keeps the garbage
// there as small as the cells'.
template <class Ops, int K, bool Edge>
FAST_INLINE void sweep_block(typename Ops::V (&A)[K], typename Ops::V (&Q)[K], typename Ops::V& in,
                             typename Ops::V& leaving, const typename Ops::V (&lane_offset)[K],
                             const typename Ops::V (&carry_in)[K], const double* recip,
                             std::ptrdiff_t lo, std::ptrdiff_t hi, std::ptrdiff_t s0) {
  using V = typename Ops::V;
  constexpr int L = Ops::lanes;
  const V one = Ops::set1(1.0);
  const V ten = Ops::set1(10.0);
  const V first_cell = Ops::set1(static_cast<double>(lo));
  const V last_cell = Ops::set1(static_cast<double>(hi - 1));
  for (int u = 0; u < L; ++u) {
    const std::ptrdiff_t s = s0 + u;
    const std::ptrdiff_t c0 = hi - 1 - s;  // lane 0's cell
    const V i0 = Ops::set1(static_cast<double>(c0 + 1));
    const V d0 = Ops::set1(static_cast<double>(2 * c0 + 1));
    const V cell0 = Ops::set1(static_cast<double>(c0));
    leaving = Ops::shift_in(leaving, A[K - 1]);
    // From the last vector down, each takes its neighbour's top lane before
    // the neighbour moves on, and is updated while it is still in a register:
    // with eight vector registers the others live on the stack.
    for (int k = K - 1; k >= 0; --k) {
      A[k] = Ops::shift_in(A[k], k > 0 ? A[k - 1] : in);
      V i = Ops::add(i0, lane_offset[k]);
      V d = Ops::add(d0, Ops::add(lane_offset[k], lane_offset[k]));
      const V r = Ops::loadu(recip + c0 + k * L);
      if (Edge) {
        i = Ops::max(i, one);
        d = Ops::max(d, one);
        const V cell = Ops::add(cell0, lane_offset[k]);
        const V q_in = Ops::select_lt(cell, last_cell, Q[k], carry_in[k]);
        const V v = Ops::fmadd(A[k], ten, Ops::mul(q_in, i));
        const V q = Ops::floor(Ops::mul(v, r));
        A[k] = Ops::fnmadd(q, d, v);
        Q[k] = Ops::select_lt(cell, first_cell, q_in, q);
      } else {
        const V v = Ops::fmadd(A[k], ten, Ops::mul(Q[k], i));
        Q[k] = Ops::floor(Ops::mul(v, r));
        A[k] = Ops::fnmadd(Q[k], d, v);
      }
    }
    in = Ops::shift_in(in, in);
  }
}

// One step of a vector of passes over cells with the given i, divisor and
// reciprocals: the carries q come in, and the quotients go on.
template <class Ops>
FAST_INLINE void update_cells(typename Ops::V& a, typename Ops::V& q, typename Ops::V i,
                              typename Ops::V d, const double* recip) {
  const typename Ops::V v = Ops::fmadd(a, Ops::set1(10.0), Ops::mul(q, i));
  q = Ops::floor(Ops::mul(v, Ops::loadu(recip)));
  a = Ops::fnmadd(q, d, v);
}

// The same steps inside the block, for an instruction set whose vectors visit
// two steps at a time (Ops::steps_per_visit == 2): vector by vector, lowest
// first, each takes two steps before the next. A vector takes from the one
// below it the top lanes that one had before and after its first step, so its
// cells and carries are loaded and stored once per two steps. With eight vector
// registers they live on the stack, and one step at a time puts a store and a
// reload of both into every step of every pass's chain.
template <class Ops, int K>
FAST_INLINE void sweep_block_in_pairs(typename Ops::V (&A)[K], typename Ops::V (&Q)[K],
                                      typename Ops::V& in, typename Ops::V& leaving,
                                      const typename Ops::V (&lane_offset)[K],
                                      const double* recip, std::ptrdiff_t hi, std::ptrdiff_t s0) {
  using V = typename Ops::V;
  constexpr int L = Ops::lanes;
  static_assert(L % 2 == 0, "a block of lanes steps holds whole pairs");
  const V one = Ops::set1(1.0);
  const V minus_two = Ops::set1(-2.0);
  for (int u = 0; u < L; u += 2) {
    const std::ptrdiff_t c0 = hi - 1 - (s0 + u);  // lane 0's cell at the first step
    const V cell0 = Ops::set1(static_cast<double>(c0));
    V below_before = in;
    V below_between = Ops::shift_in(in, in);
    in = Ops::shift_in(below_between, below_between);
    for (int k = 0; k < K; ++k) {
      // At the second step every cell is one lower: its i is the first
      // step's cell, its divisor two less.
      const V cell = Ops::add(cell0, lane_offset[k]);
      const V i = Ops::add(cell, one);
      const V d = Ops::add(cell, i);
      const V before = A[k];
      V a = Ops::shift_in(before, below_before);
      V q = Q[k];
      update_cells<Ops>(a, q, i, d, recip + c0 + k * L);
      const V between = a;
      a = Ops::shift_in(between, below_between);
      update_cells<Ops>(a, q, cell, Ops::add(d, minus_two), recip + c0 - 1 + k * L);
      A[k] = a;
      Q[k] = q;
      below_before = before;
      below_between = between;
    }
    leaving = Ops::shift_in(Ops::shift_in(leaving, below_before), below_between);
  }
}

// K vectors of passes (K * lanes passes) in one sweep over the block lo .. hi-1.
template <class Ops, int K>
FAST_TARGET void wavefront_sweep(uint32_t* a, std::ptrdiff_t lo, std::ptrdiff_t hi,
                                 const double* recip, const int64_t* carry_in,
                                 int64_t* carry_out) {
  using V = typename Ops::V;
  constexpr int L = Ops::lanes;
  constexpr int G = K * L;
  const std::ptrdiff_t cells = hi - lo;

  alignas(64) double incoming[G];
  for (int p = 0; p < G; ++p) incoming[p] = carry_in ? static_cast<double>(carry_in[p]) : 0.0;
  V A[K], Q[K], lane_offset[K], carry[K];
  for (int k = 0; k < K; ++k) {
    A[k] = Ops::set1(0.0);
    Q[k] = Ops::set1(0.0);
    lane_offset[k] = Ops::iota(static_cast<double>(k * L));
    carry[k] = Ops::loadu(incoming + k * L);
  }
  V in = Ops::set1(0.0);
  V leaving = Ops::set1(0.0);

  // The last lane leaves cell lo at step cells+G-2; one more step shifts it out.
  const std::ptrdiff_t steps = cells + G;
  // Cells entering lane 0 in a block of steps, lowest first, read a block
  // ahead: vector 0 needs them first when the vectors go in pairs of steps.
  V next_in = load_cells<Ops>(a, lo, hi, hi - L);
  for (std::ptrdiff_t s0 = 0; s0 < steps; s0 += L) {
    const std::ptrdiff_t from = hi - s0 - L;
    in = next_in;
    next_in = load_cells<Ops>(a, lo, hi, from - L);
    // Until step G-1 the last lanes have not reached the block.
    if (from >= lo && s0 >= G) {
      if constexpr (Ops::steps_per_visit == 2) {
        sweep_block_in_pairs<Ops, K>(A, Q, in, leaving, lane_offset, recip, hi, s0);
      } else {
        sweep_block<Ops, K, false>(A, Q, in, leaving, lane_offset, carry, recip, lo, hi, s0);
      }
    } else {
      sweep_block<Ops, K, true>(A, Q, in, leaving, lane_offset, carry, recip, lo, hi, s0);
    }
    // The cells that left the last lane in this block of steps, final for the group.
    store_cells<Ops>(a, lo, hi, from + G, leaving);
  }

  alignas(64) double x[G];
  for (int k = 0; k < K; ++k) Ops::storeu(x + k * L, Q[k]);
  for (int p = 0; p < G; ++p) carry_out[p] = static_cast<int64_t>(x[p]);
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
  for (; done + G <= count; done += G) {
    wavefront_sweep<Ops, K>(a, 0, cells, recip, nullptr, out + done);
  }
  if (done < count) portable_passes(a, cells, first && done == 0, count - done, out + done);
}

// The same over one block, with carries passed in and out.
template <class Ops, int K>
FAST_TARGET void wavefront_block_passes(uint32_t* a, uint32_t lo, uint32_t hi, int count,
                                        const int64_t* carry_in, int64_t* carry_out) {
  constexpr int G = K * Ops::lanes;
  const double* recip = reciprocal_table(hi);
  int done = 0;
  for (; done + G <= count; done += G) {
    wavefront_sweep<Ops, K>(a, lo, hi, recip, carry_in ? carry_in + done : nullptr,
                            carry_out + done);
  }
  if (done < count) {
    portable_block_passes(a, lo, hi, count - done, carry_in ? carry_in + done : nullptr,
                          carry_out + done);
  }
}

#undef FAST_INLINE

}  // namespace
