#include "raster/jpeg_tables.h"

namespace display {

bool jpeg_huffman_tables_fit(const unsigned char* b, size_t n) {
  // The decoder takes any number of fill bytes (0xFF) before the start marker.
  if (n < 2 || b[0] != 0xFF) return true;
  size_t start = 1;
  while (start < n && b[start] == 0xFF) ++start;
  if (start >= n || b[start] != 0xD8) return true;
  // The decoder reads zeros past the end of the data; so does this walk.
  auto at = [b, n](size_t k) -> unsigned { return k < n ? b[k] : 0; };
  size_t i = start + 1;
  while (i < n) {
    // Anything but 0xFF is entropy-coded data (or junk the decoder refuses).
    if (b[i] != 0xFF) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < n && b[j] == 0xFF) ++j;  // fill bytes
    if (j >= n) break;
    const unsigned marker = b[j];
    // Stuffed zero, restart markers, TEM and SOI carry no segment.
    if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || marker == 0xD8) {
      i = j + 1;
      continue;
    }
    if (marker == 0xD9) break;  // end of image
    const size_t length = at(j + 1) << 8 | at(j + 2);
    if (length < 2) break;  // the decoder refuses this segment itself
    const size_t end = j + 1 + length;
    if (marker == 0xC4) {
      // The decoder builds one table after another while any of the
      // segment's declared length is left, whatever the tables' own sizes.
      for (size_t p = j + 3; p < end;) {
        size_t symbols = 0;
        for (size_t k = 1; k <= 16; ++k) symbols += at(p + k);
        if (symbols > 256) return false;
        p += 17 + symbols;
      }
    }
    i = end;
  }
  return true;
}

}  // namespace display
