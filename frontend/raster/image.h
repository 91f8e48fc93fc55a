#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace raster {

// The longest side of an image: positions in the viewer are single-precision
// floats, which hold every whole number up to 2^24 exactly.
constexpr int max_image_side = 1 << 24;

// A 32-bit image, pixels 0xAARRGGBB row by row without padding.
struct Image {
  int w = 0, h = 0;
  std::vector<uint32_t> px;

  Image() = default;
  Image(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height), 0u) {}

  uint32_t& at(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
  uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

// A rectangle of pixels, both corners inclusive.
struct Rect {
  int x1, y1, x2, y2;
};

}  // namespace raster
