#pragma once
#include <cstddef>
#include <string>

#include "frontend/raster/image.h"
#include "frontend/picture/picture_layout.h"

namespace picture {

// libjpeg-turbo takes sides up to 65,500 pixels; longer ones stay with
// stb_image.
bool jpeg_decoder_takes(const PictureLayout& layout);

// Decodes a JPEG whose layout jpeg_decoder_takes into out (0xAARRGGBB,
// opaque), straight into the image's pixels. Grey, YCbCr, RGB, CMYK and YCCK,
// baseline or progressive. Damaged entropy-coded data decodes as far as it
// goes, as stb_image did; anything else libjpeg-turbo refuses is a failure
// with its reason. out is left as it was on failure.
bool decode_jpeg(const unsigned char* bytes, size_t size, raster::Image& out, std::string& reason);

}  // namespace picture
