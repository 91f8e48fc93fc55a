#pragma once
// Picture files built byte by byte, for tests that feed the decoder headers
// promising more than they carry.
#include <cstdint>
#include <vector>

namespace picture_bytes {

using Bytes = std::vector<unsigned char>;

inline void put_be32(Bytes& b, uint32_t v) {
  b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}
inline void put_le32(Bytes& b, uint32_t v) {
  b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

inline uint32_t crc32(const Bytes& b, size_t from) {
  uint32_t c = 0xFFFFFFFF;
  for (size_t i = from; i < b.size(); ++i) {
    c ^= b[i];
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

inline void png_chunk(Bytes& png, const char* type, const Bytes& data) {
  put_be32(png, uint32_t(data.size()));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  put_be32(png, crc32(png, start));
}

// A PNG of w x h pixels whose one IDAT chunk (none when empty) carries `zlib`:
// 8-bit RGB unless told otherwise.
inline Bytes png(uint32_t w, uint32_t h, const Bytes& zlib = {}, uint8_t depth = 8, uint8_t colour_type = 2,
                 bool interlaced = false) {
  Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes ihdr;
  put_be32(ihdr, w);
  put_be32(ihdr, h);
  ihdr.insert(ihdr.end(), {depth, colour_type, 0, 0, uint8_t(interlaced)});
  png_chunk(b, "IHDR", ihdr);
  if (!zlib.empty()) png_chunk(b, "IDAT", zlib);
  png_chunk(b, "IEND", {});
  return b;
}

// A BMP header of w x h pixels (a negative height stores the top row first)
// with no pixel data after it.
inline Bytes bmp_header(int32_t w, int32_t h, uint16_t bits_per_pixel) {
  Bytes b = {'B', 'M'};
  put_le32(b, 54);
  put_le32(b, 0);
  put_le32(b, 54);
  put_le32(b, 40);
  put_le32(b, uint32_t(w));
  put_le32(b, uint32_t(h));
  b.insert(b.end(), {1, 0, uint8_t(bits_per_pixel), uint8_t(bits_per_pixel >> 8)});
  for (int i = 0; i < 6; ++i) put_le32(b, 0);
  return b;
}

// A baseline JPEG frame header of w x h pixels and three components, then its end.
inline Bytes jpeg_frame(uint16_t w, uint16_t h) {
  return {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 8, uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8), uint8_t(w), 3,
          1,    0x11, 0,    2,    0x11, 0,    3, 0x11,           0,          0xFF,           0xD9};
}

}  // namespace picture_bytes
