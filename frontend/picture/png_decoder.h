#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "frontend/raster/image.h"

namespace picture {

using raster::Image;

// libspng inflates a file's compressed text and colour-profile chunks, which
// stb_image skipped: at most this much of them, so that a picture with a
// large profile still shows and one whose chunks inflate without end is
// refused at this size.
constexpr uint64_t png_ancillary_bytes = uint64_t(8) << 20;

// Decodes a PNG with libspng into out (0xAARRGGBB), straight into the image's
// pixels: every depth and colour type, interlaced or not, a tRNS chunk's
// transparency applied, no gamma correction, 16-bit samples keeping their high
// byte; checksums are not checked. Its allocations go through the same
// request limit as stb_image's (picture.cpp). out is left as it was on
// failure, which gives libspng's reason.
bool decode_png(const unsigned char* bytes, size_t size, Image& out, std::string& reason);

}  // namespace picture
