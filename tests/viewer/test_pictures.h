#pragma once
#include <cstdint>
#include <string>

#include "frontend/raster/image.h"

// A colour that tells which picture pixel it came from: red and green carry x
// and y, blue is fixed, so it is never black and never magenta.
inline uint32_t coordinate_colour(int x, int y) {
  return 0xFF000040u | (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8);
}

raster::Image coordinate_picture(int w, int h);

// Writes img as an opaque RGB PNG file.
void write_png(const std::string& path, const raster::Image& img);
