/*
 * Runs each streaming copy kernel over a table of sizes and misalignments and checks that it
 * copies exactly the bytes asked for. Every destination byte must match the source, and the fill
 * around the destination must be untouched on both sides. The YMM kernel is skipped where
 * avx_usable reports no AVX.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "companions/bandwidth/copy_kernels.h"

namespace {

using CopyKernel = void (*)(void*, const void*, size_t);

struct KernelCase {
  size_t bytes;
  size_t dst_offset;  // from a 64-byte boundary
  size_t src_offset;
};

// Sizes around the kernels' 16/32-byte stores and 64/128-byte rounds, with
// heads that must be copied plainly and tails shorter than one store.
void PrintTo(const KernelCase& c, std::ostream* out) {
  *out << c.bytes << " bytes, destination +" << c.dst_offset << ", source +" << c.src_offset;
}

// The sizes sit at, just under and just over 16, 32, 64 and 128 bytes, plus larger odd ones.
// Offsets go up to 63, so every start within a 64-byte line is reachable.
const KernelCase kernel_cases[] = {
    {0, 0, 0},     {1, 0, 0},      {15, 0, 0},    {16, 0, 0},   {17, 3, 5},     {31, 1, 0},
    {32, 0, 0},    {33, 0, 7},     {63, 17, 3},   {64, 0, 0},   {65, 31, 31},   {127, 9, 40},
    {128, 0, 0},   {129, 16, 0},   {255, 1, 2},   {1000, 5, 11}, {4097, 33, 1}, {65543, 63, 13},
};

void check_kernel(CopyKernel kernel, const KernelCase& c) {
  constexpr size_t guard_bytes = 80;
  // The source is 128 bytes longer than the copy, so a src_offset below 64 still leaves the whole
  // copy inside it.
  std::vector<unsigned char> source(c.bytes + 128);
  // Successive bytes differ by an odd step, so a copy that is shifted or repeats a chunk fails the
  // byte check.
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>(i * 131 + 7);
  std::vector<unsigned char> dest_storage(c.bytes + 2 * guard_bytes + 64, 0xEE);
  unsigned char* base = dest_storage.data() + guard_bytes;
  // `base` moves past the 80 guard bytes to the next 64-byte boundary, up to 63 bytes further. The
  // extra 64 bytes of storage cover that move, so dst_offset is measured from a real boundary.
  base += (64 - reinterpret_cast<uintptr_t>(base) % 64) % 64;
  unsigned char* dst = base + c.dst_offset;
  const unsigned char* src = source.data() + c.src_offset;

  kernel(dst, src, c.bytes);

  for (size_t i = 0; i < c.bytes; ++i) ASSERT_EQ(dst[i], src[i]) << "byte " << i;
  // This covers the guard and any alignment padding; a stray store before dst leaves a byte other
  // than the 0xEE fill.
  for (unsigned char* p = dest_storage.data(); p < dst; ++p) ASSERT_EQ(*p, 0xEE) << "written before the start";
  for (unsigned char* p = dst + c.bytes; p < dest_storage.data() + dest_storage.size(); ++p)
    ASSERT_EQ(*p, 0xEE) << "written past the end";
}

class StreamCopy : public ::testing::TestWithParam<KernelCase> {};

TEST_P(StreamCopy, XmmCopiesExactlyTheBytes) { check_kernel(stream_copy_xmm, GetParam()); }

TEST_P(StreamCopy, YmmCopiesExactlyTheBytes) {
  if (!avx_usable()) GTEST_SKIP() << "no AVX on this processor";
  check_kernel(stream_copy_ymm, GetParam());
}

// The name joins the size and both offsets, so each case is reported as its own test.
INSTANTIATE_TEST_SUITE_P(OddSizesAndAlignments, StreamCopy, ::testing::ValuesIn(kernel_cases),
                         [](const ::testing::TestParamInfo<KernelCase>& info) {
                           return std::to_string(info.param.bytes) + "_bytes_dst" +
                                  std::to_string(info.param.dst_offset) + "_src" + std::to_string(info.param.src_offset);
                         });

}  // namespace
