#include "picture.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace display {
namespace {

// 64 Mpixels: a 256 MB decode and as much again for the image; larger
// declared sizes are refused before anything is allocated for them.
constexpr int64_t max_pixels = int64_t(1) << 26;
// No PNG, JPEG or BMP within that budget needs more than 8 bytes a pixel
// (16-bit RGBA PNG stored, plus headers).
constexpr std::streamoff max_file_bytes = std::streamoff(max_pixels) * 8 + (std::streamoff(1) << 20);

struct StbiFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

}  // namespace

bool load_picture_file(const std::string& path, Image& out, std::string& reason) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    reason = "cannot open " + path;
    return false;
  }
  const std::streamoff length = in.tellg();
  if (length <= 0) {
    reason = path + " is empty or not a regular file";
    return false;
  }
  if (length > max_file_bytes) {
    reason = path + " is too large for a picture";
    return false;
  }
  std::vector<stbi_uc> bytes(static_cast<size_t>(length));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) {
    reason = "cannot read " + path;
    return false;
  }

  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels)) {
    reason = std::string("not a PNG, JPEG or BMP picture (") + stbi_failure_reason() + ")";
    return false;
  }
  if (w <= 0 || h <= 0 || int64_t(w) * h > max_pixels) {
    reason = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels exceeds the limit of " +
             std::to_string(max_pixels) + " pixels";
    return false;
  }
  std::unique_ptr<stbi_uc, StbiFree> rgba(stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4));
  if (!rgba) {
    reason = std::string("picture cannot be decoded (") + stbi_failure_reason() + ")";
    return false;
  }
  bytes = {};

  Image img(w, h);
  const stbi_uc* p = rgba.get();
  for (uint32_t& px : img.px) {
    px = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    p += 4;
  }
  out = std::move(img);
  return true;
}

}  // namespace display
