#include "frontend/picture/picture.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "frontend/picture/decoder_allocation.h"
#include "frontend/picture/file_bytes.h"
#include "frontend/picture/jpeg_decoder.h"
#include "frontend/picture/jpeg_tables.h"
#include "frontend/picture/memory_need.h"
#include "frontend/picture/picture_layout.h"
#include "frontend/picture/picture_limits.h"
#include "frontend/picture/png_decoder.h"

namespace picture {
namespace {

// stb_image takes a file's length as an int; the other decoders are held to
// the same length, which no picture for a screen comes near.
constexpr size_t max_file_bytes = INT_MAX;

struct StbiFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

// The largest single request the decoders may make while one picture is
// decoded (0 while no decode runs), and whether one was refused.
thread_local size_t decoder_request_limit = 0;
thread_local bool decoder_request_refused = false;

// Holds the limit for the decode of one picture.
class DecoderRequestLimit {
 public:
  explicit DecoderRequestLimit(size_t limit) {
    decoder_request_limit = limit;
    decoder_request_refused = false;
  }
  ~DecoderRequestLimit() { decoder_request_limit = 0; }
  DecoderRequestLimit(const DecoderRequestLimit&) = delete;
  DecoderRequestLimit& operator=(const DecoderRequestLimit&) = delete;
};

bool request_allowed(size_t n) {
  if (decoder_request_limit == 0 || n <= decoder_request_limit) return true;
  decoder_request_refused = true;
  return false;
}

// stb_image's RGBA bytes as 0xAARRGGBB.
void rgba_to_argb(const stbi_uc* p, raster::Image& img) {
  uint32_t* px = img.px.data();
  const size_t n = img.px.size();
  for (size_t i = 0; i < n; ++i, p += 4)
    px[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// The reason a picture of this layout cannot be decoded with the memory
// available, before the decoder sees it; "" when nothing stands in the way.
std::string refusal_before_decoding(const PictureLayout& layout, std::optional<uint64_t> memory_available) {
  if (layout.format == PictureFormat::unknown) return "not a PNG, JPEG or BMP picture";
  if (layout.format == PictureFormat::bmp && !layout.sized)
    return "a BMP with a header of " + std::to_string(layout.bmp_header_bytes) +
           " bytes, a kind the decoder does not read";
  // Without its size the decoder refuses the file itself, before allocating for it.
  if (!layout.sized) return "";
  if (layout.w <= 0 || layout.h <= 0)
    return "declares an impossible size of " + std::to_string(layout.w) + " x " + std::to_string(layout.h) +
           " pixels";
  std::string reason = beyond_decoder(layout);
  if (reason.empty()) reason = too_little_data(layout);
  if (reason.empty()) {
    const std::string shortfall = memory_shortfall(decoding_bytes(layout), memory_available);
    if (!shortfall.empty())
      reason = std::to_string(layout.w) + " x " + std::to_string(layout.h) + " " + shortfall;
  }
  return reason;
}

}  // namespace
}  // namespace picture

// Zeroed: stb_image 2.27 reads the Huffman tables of a JPEG scan that names a
// table no segment defined; zeros make that a harmless lookup instead of a
// walk through whatever the memory held before.
void* picture_decoder_malloc(size_t n) {
  return picture::request_allowed(n) ? std::calloc(1, n) : nullptr;
}

void* picture_decoder_realloc(void* p, size_t n) {
  return picture::request_allowed(n) ? std::realloc(p, n) : nullptr;
}

void picture_decoder_free(void* p) { std::free(p); }

namespace picture {

bool load_picture_file(const std::string& path, raster::Image& out, std::string& reason,
                       std::optional<uint64_t> memory_available, const std::string& folder,
                       const std::function<void(uint64_t bytes)>& claimed) {
  uint64_t size = 0;
  if (!regular_file_size(path, size, reason, folder)) return false;
  if (size > max_file_bytes) {
    reason = path + " is " + std::to_string(size) + " bytes, more than the decoder's " +
             std::to_string(max_file_bytes) + "-byte limit";
    return false;
  }
  const std::string shortfall = memory_shortfall(size, memory_available);
  if (!shortfall.empty()) {
    reason = path + ": reading it " + shortfall;
    return false;
  }
  std::vector<unsigned char> bytes;
  if (!read_file_bytes(path, max_file_bytes, bytes, reason, folder)) return false;
  if (memory_available) *memory_available -= std::min<uint64_t>(*memory_available, bytes.size());
  const auto with_the_file = [&](uint64_t decoding) {
    if (claimed) claimed(bytes.size() + decoding);
  };
  if (decode_picture(bytes.data(), bytes.size(), out, reason, memory_available, with_the_file)) return true;
  reason = path + ": " + reason;
  return false;
}

bool decode_picture(const unsigned char* bytes, size_t size, raster::Image& out, std::string& reason,
                    std::optional<uint64_t> memory_available, const std::function<void(uint64_t bytes)>& claimed) {
  if (size > max_file_bytes) {
    reason = "is " + std::to_string(size) + " bytes, more than the decoder's " + std::to_string(max_file_bytes) +
             "-byte limit";
    return false;
  }
  if (!jpeg_huffman_tables_fit(bytes, size)) {
    reason = "corrupt JPEG (a Huffman table of more than 256 symbols)";
    return false;
  }
  const PictureLayout layout = read_picture_layout(bytes, size);
  reason = refusal_before_decoding(layout, memory_available);
  if (!reason.empty()) return false;
  if (claimed && layout.sized) claimed(decoding_bytes(layout));

  if (layout.format == PictureFormat::jpeg && jpeg_decoder_takes(layout))
    return decode_jpeg(bytes, size, out, reason);

  int w = 0, h = 0, channels = 0;
  std::unique_ptr<stbi_uc, StbiFree> decoded;
  {
    DecoderRequestLimit limit(largest_decoder_request(layout));
    const std::string expands = "its pixel data expands beyond what " + std::to_string(layout.w) + " x " +
                                std::to_string(layout.h) + " pixels need";
    if (layout.format == PictureFormat::png) {
      if (decode_png(bytes, size, out, reason)) return true;
      if (decoder_request_refused) reason = expands;
      return false;
    }
    decoded.reset(stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4));
    if (!decoded && decoder_request_refused) {
      reason = expands;
      return false;
    }
  }
  if (!decoded) {
    reason = std::string("cannot be decoded (") + stbi_failure_reason() + ")";
    return false;
  }
  if (w != layout.w || h != layout.h) {
    reason = "decoded as " + std::to_string(w) + " x " + std::to_string(h) + " pixels, not the " +
             std::to_string(layout.w) + " x " + std::to_string(layout.h) + " its header declares";
    return false;
  }

  try {
    raster::Image img(w, h);
    rgba_to_argb(decoded.get(), img);
    out = std::move(img);
    return true;
  } catch (const std::bad_alloc&) {
    reason = "not enough memory for " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
    return false;
  }
}

}  // namespace picture
