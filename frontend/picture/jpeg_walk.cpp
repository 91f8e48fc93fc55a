#include "frontend/picture/jpeg_walk.h"

namespace picture {

bool walk_jpeg(const unsigned char* b, size_t n, const std::function<bool(const JpegSegment&)>& visit,
               uint64_t& data_bytes) {
  data_bytes = 0;
  if (n < 2 || b[0] != 0xFF) return false;
  size_t start = 1;
  while (start < n && b[start] == 0xFF) ++start;
  if (start >= n || b[start] != 0xD8) return false;
  size_t i = start + 1;
  while (i < n) {
    // Anything but 0xFF is entropy-coded data (or junk the decoder refuses).
    if (b[i] != 0xFF) {
      ++data_bytes;
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < n && b[j] == 0xFF) ++j;
    if (j >= n) break;
    const unsigned marker = b[j];
    if (marker == 0x00) ++data_bytes;  // a stuffed 0xFF data byte
    // Stuffed zero, restart markers, TEM and SOI carry no segment.
    if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || marker == 0xD8) {
      i = j + 1;
      continue;
    }
    if (marker == 0xD9) break;  // end of image
    const size_t length = jpeg_byte(b, n, j + 1) << 8 | jpeg_byte(b, n, j + 2);
    if (length < 2) break;  // the decoder refuses this segment itself
    const JpegSegment segment{marker, j + 3, j + 1 + length};
    if (!visit(segment)) break;
    i = segment.end;
  }
  return true;
}

}  // namespace picture
