#include "frontend/picture/jpeg_tables.h"

#include "frontend/picture/jpeg_walk.h"

namespace picture {

bool jpeg_huffman_tables_fit(const unsigned char* b, size_t n) {
  bool fit = true;
  uint64_t data_bytes = 0;
  walk_jpeg(
      b, n,
      [&](const JpegSegment& s) {
        if (s.marker != 0xC4) return true;
        // The decoder builds one table after another while any of the
        // segment's declared length is left, whatever the tables' own sizes.
        for (size_t p = s.body; p < s.end;) {
          size_t symbols = 0;
          for (size_t k = 1; k <= 16; ++k) symbols += jpeg_byte(b, n, p + k);
          if (symbols > 256) {
            fit = false;
            return false;
          }
          p += 17 + symbols;
        }
        return true;
      },
      data_bytes);
  return fit;
}

}  // namespace picture
