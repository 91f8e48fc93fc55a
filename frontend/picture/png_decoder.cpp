#include "frontend/picture/png_decoder.h"

#include <spng.h>

#include <cstdint>
#include <memory>
#include <new>

#include "frontend/picture/decoder_allocation.h"
#include "frontend/picture/decoder_limits.h"

namespace picture {
namespace {

void* limited_calloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  return picture_decoder_malloc(count * size);  // zeroed already
}

struct SpngFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

std::string failure(int error) { return std::string("cannot be decoded (") + spng_strerror(error) + ")"; }

// RGBA bytes, read as little-endian words (0xAABBGGRR), to 0xAARRGGBB.
void rgba_to_argb(Image& img) {
  for (uint32_t& p : img.px) p = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
}

}  // namespace

bool decode_png(const unsigned char* bytes, size_t size, Image& out, std::string& reason) {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "RGBA bytes read as 0xAABBGGRR");
  spng_alloc alloc{picture_decoder_malloc, picture_decoder_realloc, limited_calloc, picture_decoder_free};
  // stb_image checked neither the chunks' CRCs nor the Adlers, and read
  // pictures whose checksums were wrong: so do we.
  std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new2(&alloc, SPNG_CTX_IGNORE_ADLER32));
  if (!ctx) {
    reason = "not enough memory to start decoding";
    return false;
  }
  spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
  spng_set_image_limits(ctx.get(), DECODER_MAX_SIDE, DECODER_MAX_SIDE);
  spng_set_chunk_limits(ctx.get(), png_ancillary_bytes, png_ancillary_bytes);
  spng_set_png_buffer(ctx.get(), bytes, size);
  spng_ihdr ihdr{};
  size_t decoded_size = 0;
  int error = spng_get_ihdr(ctx.get(), &ihdr);
  if (error == 0) error = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &decoded_size);
  if (error != 0) {
    reason = failure(error);
    return false;
  }
  try {
    Image img(int(ihdr.width), int(ihdr.height));
    if (decoded_size != img.px.size() * 4) {
      reason = "cannot be decoded (libspng's size of the rows differs from the picture's)";
      return false;
    }
    error = spng_decode_image(ctx.get(), img.px.data(), decoded_size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (error != 0) {
      reason = failure(error);
      return false;
    }
    rgba_to_argb(img);
    out = std::move(img);
    return true;
  } catch (const std::bad_alloc&) {
    reason = "not enough memory for " + std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) + " pixels";
    return false;
  }
}

}  // namespace picture
