#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace picture {

// A marker segment of a JPEG file: its body runs from after the two length
// bytes to `end`, which may lie past the end of the data.
struct JpegSegment {
  unsigned marker;
  size_t body, end;
};

// The byte at k, or 0 past the end of the data, as the decoder reads it.
inline unsigned jpeg_byte(const unsigned char* b, size_t n, size_t k) { return k < n ? b[k] : 0; }

// Walks a JPEG file's marker segments in order, as the decoder meets them:
// fill bytes (0xFF) before the start marker and before any marker are
// skipped, and the bytes between segments (entropy-coded data with its
// stuffed zeros; restart markers carry none) are counted into data_bytes.
// visit returns false to stop the walk; so do the end marker, a segment
// length below 2 and the end of the data. False, with nothing visited, when
// the bytes do not start like a JPEG.
bool walk_jpeg(const unsigned char* b, size_t n, const std::function<bool(const JpegSegment&)>& visit,
               uint64_t& data_bytes);

}  // namespace picture
