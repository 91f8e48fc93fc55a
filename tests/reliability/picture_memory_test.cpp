// How much memory hostile picture files get out of the decoders. The test is
// linked with malloc, calloc and realloc wrapped, so every request made while
// decoding is seen, whether or not the pages are ever touched: the decoders'
// own allocations come zeroed, through calloc.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/picture_bytes.h"
#include "frontend/picture/picture.h"

extern "C" void* __real_malloc(size_t n);
extern "C" void* __real_calloc(size_t count, size_t size);
extern "C" void* __real_realloc(void* p, size_t n);

namespace {

bool counting = false;
size_t largest_request = 0;

void note(size_t n) {
  if (counting && n > largest_request) largest_request = n;
}

}  // namespace

extern "C" void* __wrap_malloc(size_t n) {
  note(n);
  return __real_malloc(n);
}

extern "C" void* __wrap_calloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  note(count * size);
  return __real_calloc(count, size);
}

extern "C" void* __wrap_realloc(void* p, size_t n) {
  note(n);
  return __real_realloc(p, n);
}

namespace {

using namespace picture_bytes;

// A zlib stream that inflates to `size` zero bytes from about size / 160
// bytes: one fixed-Huffman block of a literal and copies of 258 bytes.
Bytes zeros_deflated(size_t size) {
  Bytes out = {0x78, 0x01};
  uint32_t acc = 0;
  int used = 0;
  auto bits = [&](uint32_t v, int n) {  // least significant bit first
    for (int i = 0; i < n; ++i) {
      acc |= ((v >> i) & 1u) << used;
      if (++used == 8) {
        out.push_back(uint8_t(acc));
        acc = 0;
        used = 0;
      }
    }
  };
  auto code = [&](uint32_t v, int n) {  // Huffman codes go most significant bit first
    for (int i = n - 1; i >= 0; --i) bits((v >> i) & 1u, 1);
  };
  bits(1, 1);      // the last block
  bits(1, 2);      // fixed codes
  code(0x30, 8);   // literal 0
  for (size_t done = 1; done + 258 <= size; done += 258) {
    code(0xC5, 8);  // length 258
    bits(0, 5);     // distance 1
  }
  code(0, 7);  // end of block
  if (used) out.push_back(uint8_t(acc));
  put_be32(out, uint32_t((size % 65521) << 16 | 1));  // Adler-32 of zeros
  return out;
}

constexpr size_t mib = size_t(1) << 20;

// Files that promise far more than they hold, or more than the limits allow,
// are refused before the decoder asks for memory in proportion to the promise.
TEST(PictureMemory, HostileFilesAreRefusedWithoutLargeAllocations) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"png of 32768 x 32768", png(32768, 32768, zeros_deflated(1000))},
      {"png of 8193 x 8192", png(8193, 8192, zeros_deflated(1000))},
      {"png of 2^31 - 1 a side", png(0x7FFFFFFF, 0x7FFFFFFF)},
      {"png of 2^32 - 1 a side", png(0xFFFFFFFF, 0xFFFFFFFF)},
      {"jpeg of 65535 x 65535", jpeg_frame(65535, 65535)},
      {"jpeg of 8193 x 8192", jpeg_frame(8193, 8192)},
      {"bmp of 40000 x 40000", bmp_header(40000, 40000, 24)},
      {"bmp top-down of the most negative height", bmp_header(1, INT32_MIN, 24)},
      {"bmp of 1 x 2^31 - 1", bmp_header(1, 0x7FFFFFFF, 24)},
      // A tiny picture whose pixel data inflates to 256 MB: a file of 1.6 MB.
      {"1 x 1 png inflating to 256 MB", png(1, 1, zeros_deflated(256 * mib))},
  };
  for (const Case& c : cases) {
    raster::Image img;
    std::string reason;
    largest_request = 0;
    counting = true;
    const bool decoded = picture::decode_picture(c.bytes.data(), c.bytes.size(), img, reason);
    counting = false;
    EXPECT_FALSE(decoded && size_t(img.w) * size_t(img.h) > (size_t(1) << 26)) << c.name;
    EXPECT_LE(largest_request, 8 * mib) << c.name << " (" << c.bytes.size() << " bytes): " << reason;
  }
}

// The JPEG guard against oversized Huffman tables must see the file as the
// decoder does, which also takes fill bytes (0xFF) before the start marker.
TEST(PictureMemory, OversizedHuffmanTableIsRefusedAfterFillBytes) {
  for (size_t fill : {0, 1, 5}) {
    Bytes b(fill, 0xFF);
    const Bytes table = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00, 0, 0, 0, 0, 0,    0,
                         0,    0,    0,    0,    0,    0,    0,    0, 255, 255, 0xFF, 0xD9};
    b.insert(b.end(), table.begin(), table.end());
    raster::Image img;
    std::string reason;
    EXPECT_FALSE(picture::decode_picture(b.data(), b.size(), img, reason));
    EXPECT_NE(reason.find("Huffman"), std::string::npos) << fill << " fill bytes: " << reason;
  }
}

}  // namespace
