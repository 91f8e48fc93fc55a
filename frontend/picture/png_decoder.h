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

// Decodes a PNG into out (0xAARRGGBB) as libspng decodes it: every depth and
// colour type, interlaced or not, a tRNS chunk's transparency applied, no
// gamma correction, 16-bit samples keeping their high byte; checksums are not
// checked. A picture of many rows takes a second thread, which writes the
// rows into the image while this one decodes the next (png_decoder.cpp). The
// decoders' allocations go through the same request limit as stb_image's
// (picture.cpp). out is left as it was on failure, which gives libspng's
// reason.
bool decode_png(const unsigned char* bytes, size_t size, Image& out, std::string& reason);

// What decoding on two threads holds beside the image and libspng's own
// buffers, for a picture of w x h pixels: the ring of rows between the
// threads, the two rows being unfiltered and zlib's state; 0 for a picture
// decoded on one thread.
uint64_t png_two_thread_bytes(uint32_t w, uint32_t h, bool interlaced);

}  // namespace picture
