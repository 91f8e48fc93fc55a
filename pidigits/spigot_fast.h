#pragma once
#include <cstdint>

#include "pidigits/spigot_passes.h"

// The fast engines behind best_passes(). Each runs several passes in one sweep
// over the cells, pass p+1 one cell behind pass p, so that the carry chains of
// different passes overlap; each replaces the division by an exact reciprocal.
// All give the same x values and cells as reference_passes.

// The largest array the fast engines serve, which sizes their tables: the cells
// of an OSTRAVEL_TABLE_DIGITS-digit run, set by the build from the run size.
// Larger arrays go to reference_passes.
#ifndef OSTRAVEL_TABLE_DIGITS
#error "OSTRAVEL_TABLE_DIGITS must be set by the build"
#endif
static_assert(OSTRAVEL_TABLE_DIGITS <= largest_run_digits, "tables beyond exact pass arithmetic");
constexpr uint32_t fast_cell_capacity = cells_for_digits(OSTRAVEL_TABLE_DIGITS);

// The 32-bit build has eight vector registers. The x86-64 build held to eight,
// which stands in for it in tests and benchmarks, is compiled with
// OSTRAVEL_EIGHT_VECTOR_REGISTERS, so that both run the same code.
#if defined(__i386__) || defined(OSTRAVEL_EIGHT_VECTOR_REGISTERS)
constexpr bool eight_vector_registers = true;
#else
constexpr bool eight_vector_registers = false;
#endif

// Plain C++ with eight passes in flight and 32-bit integer arithmetic plus one
// 32x32->64 multiply, so that it runs the same on the 32-bit Windows build.
void portable_passes(uint32_t* a, uint32_t cells, bool first, int count, int64_t* out);

// Each engine's block form (see PassBlockFn). It has the same passes in flight
// as the engine's whole-array form, except SSE2's: 32 instead of 16.
void portable_block_passes(uint32_t* a, uint32_t lo, uint32_t hi, int count,
                           const int64_t* carry_in, int64_t* carry_out);

// Vector engines: one pass per double-precision lane. Only call them on a
// processor that has the features (sse2; avx2 and fma; avx512f).
void sse2_passes(uint32_t* a, uint32_t cells, bool first, int count, int64_t* out);
void avx2_passes(uint32_t* a, uint32_t cells, bool first, int count, int64_t* out);
void avx512_passes(uint32_t* a, uint32_t cells, bool first, int count, int64_t* out);
void sse2_block_passes(uint32_t* a, uint32_t lo, uint32_t hi, int count,
                       const int64_t* carry_in, int64_t* carry_out);
void avx2_block_passes(uint32_t* a, uint32_t lo, uint32_t hi, int count,
                       const int64_t* carry_in, int64_t* carry_out);
void avx512_block_passes(uint32_t* a, uint32_t lo, uint32_t hi, int count,
                         const int64_t* carry_in, int64_t* carry_out);

// The same engines with 8, 16, 32 or 64 passes in flight, for measuring how the
// speed follows the depth of the wavefront; nullptr for other depths. The
// depths the engines run were measured so, with sixteen vector registers and
// with the eight of the 32-bit build (spigot_fast_bench): the same depth won
// in both.
PassBatchFn sse2_passes_in_flight(int passes);
PassBatchFn avx2_passes_in_flight(int passes);
PassBatchFn avx512_passes_in_flight(int passes);

// The quotient v / d for 0 <= v < 2^31 and odd d as (v * m) >> shift.
struct DivMagic {
  uint32_t m;
  uint32_t shift;
};
DivMagic div_magic(uint32_t d);

// 1/d rounded up to the next double, so that floor(v * r) never falls short.
double reciprocal_up(uint32_t d);

// Tables indexed by cell c (divisor 2c+1), valid from c = -table_pad up to
// `cells` + table_pad - 1 for `cells` up to fast_cell_capacity; filled on first
// use up to the largest request.
// Cells left of 0 get the divisor 1, so that a pass that has left the array
// keeps its carry x unchanged. Filling is not thread-safe: threads sweep blocks
// only after prepare_block_passes.
constexpr int table_pad = 128;
const DivMagic* div_magic_table(uint32_t cells);
const double* reciprocal_table(uint32_t cells);
