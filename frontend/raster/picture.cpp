#include "raster/picture.h"

#include <climits>
#include <cstdlib>
#include <optional>
#include <cstdint>
#include <new>
#include <memory>
#include <vector>

#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "raster/file_bytes.h"
#include "raster/jpeg_tables.h"

namespace display {
namespace {

// 64 Mpixels: a 256 MB decode and as much again for the image; larger
// declared sizes are refused before anything is allocated for them.
constexpr int64_t max_pixels = int64_t(1) << 26;
// No PNG, JPEG or BMP within that budget needs more than 8 bytes a pixel
// (16-bit RGBA PNG stored, plus headers).
constexpr size_t max_file_bytes = size_t(max_pixels) * 8 + (size_t(1) << 20);

struct StbiFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

// The largest single request the decoders may make while one picture is
// decoded; 0 while no decode runs. Within the declared size no decoder needs
// more than 8 bytes a pixel in one block (16-bit RGBA PNG rows with their
// filter bytes, JPEG coefficients of padded blocks, the RGBA result); the
// margin covers the padding of JPEG blocks and small pictures.
thread_local size_t decoder_request_limit = 0;

size_t request_limit_for(int64_t w, int64_t h) { return size_t(8 * (w + 64) * (h + 64)) + (size_t(1) << 20); }

// Holds the limit for the decode of one picture.
class DecoderRequestLimit {
 public:
  explicit DecoderRequestLimit(size_t limit) { decoder_request_limit = limit; }
  ~DecoderRequestLimit() { decoder_request_limit = 0; }
  DecoderRequestLimit(const DecoderRequestLimit&) = delete;
  DecoderRequestLimit& operator=(const DecoderRequestLimit&) = delete;
};

bool request_allowed(size_t n) { return decoder_request_limit == 0 || n <= decoder_request_limit; }

}  // namespace
}  // namespace display

// Zeroed: stb_image 2.27 reads the Huffman tables of a JPEG scan that names a
// table no segment defined; zeros make that a harmless lookup instead of a
// walk through whatever the memory held before.
extern "C" void* picture_decoder_malloc(size_t n) {
  return display::request_allowed(n) ? std::calloc(1, n) : nullptr;
}

extern "C" void* picture_decoder_realloc(void* p, size_t n) {
  return display::request_allowed(n) ? std::realloc(p, n) : nullptr;
}

extern "C" void picture_decoder_free(void* p) { std::free(p); }

namespace display {

bool load_picture_file(const std::string& path, Image& out, std::string& reason) {
  std::vector<unsigned char> bytes;
  if (!read_file_bytes(path, max_file_bytes, bytes, reason)) return false;
  if (decode_picture(bytes.data(), bytes.size(), out, reason)) return true;
  reason = path + ": " + reason;
  return false;
}

bool decode_picture(const unsigned char* bytes, size_t size, Image& out, std::string& reason) {
  if (size > max_file_bytes) {
    reason = "too large for a picture";
    return false;
  }
  if (!jpeg_huffman_tables_fit(bytes, size)) {
    reason = "corrupt JPEG (a Huffman table of more than 256 symbols)";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  // Reading the header needs only small blocks.
  std::optional<DecoderRequestLimit> limit(std::in_place, request_limit_for(0, 0));
  if (!stbi_info_from_memory(bytes, int(size), &w, &h, &channels)) {
    reason = std::string("not a PNG, JPEG or BMP picture (") + stbi_failure_reason() + ")";
    return false;
  }
  // A top-down BMP reports a negative height.
  if (h < 0 && h != INT_MIN) h = -h;
  if (w <= 0 || h <= 0) {
    reason = "declares an impossible size of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
    return false;
  }
  if (int64_t(w) * h > max_pixels) {
    reason = "declares " + std::to_string(w) + " x " + std::to_string(h) + " pixels, over the limit of " +
             std::to_string(max_pixels) + " pixels";
    return false;
  }
  limit.emplace(request_limit_for(w, h));
  std::unique_ptr<stbi_uc, StbiFree> rgba(stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4));
  limit.reset();
  if (!rgba) {
    reason = std::string("cannot be decoded (") + stbi_failure_reason() + ")";
    return false;
  }

  try {
    Image img(w, h);
    const stbi_uc* p = rgba.get();
    for (uint32_t& px : img.px) {
      px = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
      p += 4;
    }
    out = std::move(img);
    return true;
  } catch (const std::bad_alloc&) {
    reason = "not enough memory for " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
    return false;
  }
}

}  // namespace display
