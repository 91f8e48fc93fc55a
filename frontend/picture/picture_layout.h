#pragma once
#include <cstddef>
#include <cstdint>

namespace picture {

enum class PictureFormat { unknown, png, jpeg, bmp };

// What a picture file declares about its pixels, read from its headers
// without decoding: enough to judge it against the decoder's bounds, the data
// it holds and the memory its decoding takes before any of that is spent.
struct PictureLayout {
  PictureFormat format = PictureFormat::unknown;
  bool sized = false;     // the header that gives the size was found
  int64_t w = 0, h = 0;   // as declared; a top-down BMP's negative height made positive
  uint64_t data_bytes = 0;  // PNG: IDAT bytes; JPEG: entropy-coded bytes; BMP: bytes from the pixel offset on

  // PNG
  int depth = 0;           // bits per sample
  int colour_type = -1;    // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  bool interlaced = false;

  // JPEG
  int components = 0;
  int h_sampling[4] = {}, v_sampling[4] = {};
  bool progressive = false;

  // BMP
  uint32_t bmp_header_bytes = 0;
  int bits_per_pixel = 0;
};

// The layout of a PNG, JPEG or BMP file as the decoder will see it; format
// unknown for other bytes. A header cut short leaves `sized` false.
PictureLayout read_picture_layout(const unsigned char* bytes, size_t size);

}  // namespace picture
