#pragma once
#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace picture {

// The pixel data of a PNG that is not interlaced, read without libspng: its
// IDAT chunks inflated into filtered scanlines, and the filters undone.
// libspng does both on one thread; apart, the inflating and the unfiltering
// can run on two. Failures are libspng's error codes, so that a refusal
// reads as libspng's would (spng_strerror).

// Where the first IDAT chunk's header starts, 0 when the file has none.
size_t png_first_idat(const unsigned char* png, size_t size);

// The zlib stream of the IDAT chunks from the first on, inflated as libspng
// does: chunk checksums and the stream's Adler-32 are not checked, and a
// stream that ends, or chunks that stop, before the rows are done fail. Its
// allocations go through the decoders' request limit (picture.cpp).
class PngIdatStream {
 public:
  PngIdatStream(const unsigned char* png, size_t size, size_t first_idat);
  ~PngIdatStream();
  PngIdatStream(const PngIdatStream&) = delete;
  PngIdatStream& operator=(const PngIdatStream&) = delete;

  // The next n inflated bytes into out: 0, or the error.
  int read(unsigned char* out, size_t n);

 private:
  int next_chunk();

  const unsigned char* const png_;
  const size_t size_;
  size_t next_ = 0;  // the next chunk's header, once the current one is used
  z_stream z_{};
  int init_error_ = 0;
};

// The filter types a scanline may name, 0 (None) to 4 (Paeth).
constexpr unsigned char png_last_filter = 4;

// Undoes the filter of one scanline (its filter type, at most
// png_last_filter, then row_bytes bytes) into out, from the row above
// unfiltered (zeros above the first row); pixel_bytes is the distance to the
// byte of the pixel to the left.
void png_unfilter(const unsigned char* scanline, const unsigned char* above, unsigned char* out, size_t row_bytes,
                  size_t pixel_bytes);

}  // namespace picture
