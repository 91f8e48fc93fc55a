/*
 * Builds test pictures whose every pixel encodes its own coordinates and saves them as PNG files
 * for the start-up tests to load.
 */
#include "tests/viewer/test_pictures.h"

#include <stdexcept>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

raster::Image coordinate_picture(int w, int h) {
  raster::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = coordinate_colour(x, y);
  return img;
}

void write_png(const std::string& path, const raster::Image& img) {
  std::vector<uint8_t> rgb(size_t(img.w) * size_t(img.h) * 3);
  // Bits 16 to 23 become red, 8 to 15 green and 0 to 7 blue. The top byte is dropped, so the
  // written file has no alpha channel.
  for (size_t i = 0; i < img.px.size(); ++i) {
    rgb[3 * i] = uint8_t(img.px[i] >> 16);
    rgb[3 * i + 1] = uint8_t(img.px[i] >> 8);
    rgb[3 * i + 2] = uint8_t(img.px[i]);
  }
  // This compression level is a global setting in stb. A low level keeps writing large pictures
  // quick, and the pixels still come back exactly as written.
  stbi_write_png_compression_level = 1;
  if (!stbi_write_png(path.c_str(), img.w, img.h, 3, rgb.data(), img.w * 3))
    throw std::runtime_error("cannot write " + path);
}
