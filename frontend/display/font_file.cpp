#include "frontend/display/font_file.h"

#include <vector>

#include "frontend/picture/file_bytes.h"

namespace display {
namespace {

// Fonts are read whole into memory; no real font comes near this.
constexpr size_t max_font_file = size_t(64) << 20;

}  // namespace

std::unique_ptr<raster::Font> load_font_file(const std::string& path, int size, std::string& reason) {
  std::vector<unsigned char> file;
  if (!picture::read_file_bytes(path, max_font_file, file, reason)) return nullptr;
  return raster::load_font(std::move(file), path, size, reason);
}

}  // namespace display
