#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace display {

// Handle of the built-in 8 x 16 font; loaded fonts get handles of 32 and up.
constexpr int32_t builtin_font = 16;

// A 32-bit image, pixels 0xAARRGGBB row by row without padding, together with
// the state that drawing onto it uses when it is the destination.
struct Image {
  int w = 0, h = 0;
  std::vector<uint32_t> px;

  uint32_t fg = 0xFFFFFFFF;
  uint32_t bg = 0xFF000000;
  int32_t font = builtin_font;
  int text_row = 1, text_col = 1;  // the text cursor, counted from 1

  Image() = default;
  Image(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height), 0u) {}

  uint32_t& at(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
  uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

// A rectangle of pixels, both corners inclusive.
struct Rect {
  int x1, y1, x2, y2;
};

}  // namespace display
