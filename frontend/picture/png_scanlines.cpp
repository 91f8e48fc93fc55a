#include "frontend/picture/png_scanlines.h"

#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frontend/picture/decoder_allocation.h"

namespace picture {
namespace {

constexpr size_t signature_bytes = 8;
// Length and type before a chunk's data, its checksum after.
constexpr size_t header_bytes = 8, crc_bytes = 4;
// libspng's bound on a chunk's length.
constexpr uint32_t max_chunk_length = INT32_MAX;

uint32_t be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool is_idat(const unsigned char* header) { return std::memcmp(header + 4, "IDAT", 4) == 0; }

voidpf limited_zalloc(voidpf, uInt items, uInt size) {
  return picture_decoder_malloc(size_t(items) * size_t(size));
}
void limited_zfree(voidpf, voidpf p) { picture_decoder_free(p); }

// The predictor nearest to a + b - c, ties to a, then b.
uint8_t paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return uint8_t(a);
  return uint8_t(pb <= pc ? b : c);
}

}  // namespace

size_t png_first_idat(const unsigned char* png, size_t size) {
  if (size < signature_bytes) return 0;
  size_t at = signature_bytes;
  while (size - at >= header_bytes) {
    if (is_idat(png + at)) return at;
    const uint64_t next = uint64_t(at) + header_bytes + be32(png + at) + crc_bytes;
    if (next > size) return 0;
    at = size_t(next);
  }
  return 0;
}

PngIdatStream::PngIdatStream(const unsigned char* png, size_t size, size_t first_idat)
    : png_(png), size_(size), next_(first_idat) {
  z_.zalloc = limited_zalloc;
  z_.zfree = limited_zfree;
  // As libspng with its Adler-32 ignored: the header checked, the checksum not.
  if (inflateInit2(&z_, 15) != Z_OK || inflateValidate(&z_, 0) != Z_OK) init_error_ = SPNG_EZLIB_INIT;
}

PngIdatStream::~PngIdatStream() { inflateEnd(&z_); }

// The next chunk's data as input, skipping empty ones; a chunk is read
// whole, as libspng reads one from memory, so one cut short fails.
int PngIdatStream::next_chunk() {
  for (;;) {
    if (size_ - next_ < header_bytes) return SPNG_IO_EOF;
    const uint32_t length = be32(png_ + next_);
    if (length > max_chunk_length) return SPNG_ECHUNK_STDLEN;
    if (!is_idat(png_ + next_)) return SPNG_EIDAT_TOO_SHORT;
    const size_t data = next_ + header_bytes;
    if (size_ - data < length) return SPNG_IO_EOF;
    next_ = size_ - data - length >= crc_bytes ? data + length + crc_bytes : size_;
    if (length == 0) continue;
    z_.next_in = const_cast<unsigned char*>(png_ + data);  // only read
    z_.avail_in = length;
    return 0;
  }
}

int PngIdatStream::read(unsigned char* out, size_t n) {
  if (init_error_ != 0) return init_error_;
  z_.next_out = out;
  z_.avail_out = uInt(n);
  while (z_.avail_out != 0) {
    const int result = inflate(&z_, Z_NO_FLUSH);
    if (result == Z_OK) continue;
    if (result == Z_STREAM_END) return z_.avail_out == 0 ? 0 : SPNG_EIDAT_TOO_SHORT;
    if (result != Z_BUF_ERROR) return SPNG_EIDAT_STREAM;
    if (const int error = next_chunk(); error != 0) return error;
  }
  return 0;
}

void png_unfilter(const unsigned char* scanline, const unsigned char* above, unsigned char* out, size_t row_bytes,
                  size_t pixel_bytes) {
  const unsigned char* in = scanline + 1;
  const size_t first = pixel_bytes < row_bytes ? pixel_bytes : row_bytes;
  switch (scanline[0]) {
    case 0:
      std::memcpy(out, in, row_bytes);
      break;
    case 1:  // Sub
      std::memcpy(out, in, first);
      for (size_t i = first; i < row_bytes; ++i) out[i] = uint8_t(in[i] + out[i - pixel_bytes]);
      break;
    case 2:  // Up
      for (size_t i = 0; i < row_bytes; ++i) out[i] = uint8_t(in[i] + above[i]);
      break;
    case 3:  // Average
      for (size_t i = 0; i < first; ++i) out[i] = uint8_t(in[i] + above[i] / 2);
      for (size_t i = first; i < row_bytes; ++i) out[i] = uint8_t(in[i] + (out[i - pixel_bytes] + above[i]) / 2);
      break;
    default:  // Paeth, png_last_filter; with nothing to the left it takes the byte above
      for (size_t i = 0; i < first; ++i) out[i] = uint8_t(in[i] + above[i]);
      for (size_t i = first; i < row_bytes; ++i)
        out[i] = uint8_t(in[i] + paeth(out[i - pixel_bytes], above[i], above[i - pixel_bytes]));
      break;
  }
}

}  // namespace picture
