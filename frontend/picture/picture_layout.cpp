/*
 * Reads a picture's declared layout from its headers without decoding. read_picture_layout checks
 * the PNG signature, then the JPEG walk, then the BM mark, and hands the bytes to that format's
 * reader, which fills the shared PictureLayout. Each reader sets sized only once it finds the size
 * header, and counts the pixel-data bytes it can see.
 */
#include "frontend/picture/picture_layout.h"

#include <algorithm>
#include <cstring>

#include "frontend/picture/jpeg_walk.h"

namespace picture {
namespace {

uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The decoder reads zeros past the end of the data; so do these.
uint32_t le16_at(const unsigned char* b, size_t n, size_t k) {
  return (k < n ? b[k] : 0u) | (k + 1 < n ? b[k + 1] : 0u) << 8;
}
uint32_t le32_at(const unsigned char* b, size_t n, size_t k) { return le16_at(b, n, k) | le16_at(b, n, k + 2) << 16; }

void read_png(const unsigned char* b, size_t n, PictureLayout& l) {
  bool first = true;
  // Starts after the 8-byte signature; a chunk is read only while its 4-byte length and 4-byte
  // type are both present.
  for (size_t pos = 8; pos + 8 <= n;) {
    const uint64_t length = be32(b + pos);
    const unsigned char* type = b + pos + 4;
    const size_t body = pos + 8;
    // The part of the body the file holds, less than length when the file is cut short; n - body
    // cannot wrap since pos + 8 <= n.
    const uint64_t present = std::min<uint64_t>(length, n - body);
    if (std::memcmp(type, "CgBI", 4) != 0) {
      // The decoder takes the size only from a first chunk that is a whole IHDR.
      if (first && std::memcmp(type, "IHDR", 4) == 0 && length == 13 && present == 13) {
        l.sized = true;
        l.w = be32(b + body);
        l.h = be32(b + body + 4);
        l.depth = b[body + 8];
        l.colour_type = b[body + 9];
        l.interlaced = b[body + 12] != 0;
      }
      // A first chunk that is not a whole IHDR leaves sized false and ends the walk; CgBI chunks
      // skip this test, so they never count as first.
      if (first && !l.sized) return;
      first = false;
    }
    if (std::memcmp(type, "IDAT", 4) == 0) l.data_bytes += present;
    // A chunk cut short ends the walk, since its length would jump past the end.
    if (std::memcmp(type, "IEND", 4) == 0 || present < length) return;
    // Example: a 13-byte IHDR at 8 puts the next chunk at 8 + 8 + 13 + 4 = 33.
    pos = body + length + 4;  // and the CRC
  }
}

bool read_jpeg(const unsigned char* b, size_t n, PictureLayout& l) {
  return walk_jpeg(
      b, n,
      [&](const JpegSegment& s) {
        // The frames the decoder reads: baseline, extended and progressive.
        if ((s.marker == 0xC0 || s.marker == 0xC1 || s.marker == 0xC2) && !l.sized) {
          l.sized = true;
          l.progressive = s.marker == 0xC2;
          // The body holds a precision byte, then height and width as big-endian 16-bit values,
          // then the component count; component c's sampling byte is at 7 + 3c.
          l.h = jpeg_byte(b, n, s.body + 1) << 8 | jpeg_byte(b, n, s.body + 2);
          l.w = jpeg_byte(b, n, s.body + 3) << 8 | jpeg_byte(b, n, s.body + 4);
          l.components = int(jpeg_byte(b, n, s.body + 5));
          for (int c = 0; c < std::min(l.components, 4); ++c) {
            const unsigned sampling = jpeg_byte(b, n, s.body + 7 + 3 * size_t(c));
            l.h_sampling[c] = int(sampling >> 4);
            l.v_sampling[c] = int(sampling & 15);
          }
        }
        return true;
      },
      l.data_bytes);
}

void read_bmp(const unsigned char* b, size_t n, PictureLayout& l) {
  const uint32_t offset = le32_at(b, n, 10);
  l.bmp_header_bytes = le32_at(b, n, 14);
  const uint32_t header = l.bmp_header_bytes;
  if (header != 12 && header != 40 && header != 56 && header != 108 && header != 124) return;
  l.sized = true;
  if (header == 12) {
    l.w = le16_at(b, n, 18);
    l.h = le16_at(b, n, 20);
    l.bits_per_pixel = int(le16_at(b, n, 24));
  } else {
    l.w = int32_t(le32_at(b, n, 18));
    l.h = int32_t(le32_at(b, n, 22));
    l.bits_per_pixel = int(le16_at(b, n, 28));
  }
  if (l.h < 0) l.h = -l.h;  // rows stored top first
  // An offset at or past the end gives 0.
  l.data_bytes = offset < n ? n - offset : 0;
}

}  // namespace

PictureLayout read_picture_layout(const unsigned char* b, size_t n) {
  PictureLayout l;
  static const unsigned char png_signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (n >= 8 && std::memcmp(b, png_signature, 8) == 0) {
    l.format = PictureFormat::png;
    read_png(b, n, l);
  } else if (read_jpeg(b, n, l)) {
    l.format = PictureFormat::jpeg;
  } else if (n >= 2 && b[0] == 'B' && b[1] == 'M') {
    l.format = PictureFormat::bmp;
    read_bmp(b, n, l);
  }
  return l;
}

}  // namespace picture
