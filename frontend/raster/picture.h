#pragma once
#include <cstddef>
#include <string>

#include "raster/image.h"

namespace display {

// Decodes a PNG, JPEG or BMP file into out (0xAARRGGBB, top row first, never
// flipped). Returns false with a short reason on any failure, including
// files and declared picture sizes over the limits (64 Mpixels; 32768 pixels
// a side), which are refused before anything is allocated for the pixels.
// out is left as it was on failure.
bool load_picture_file(const std::string& path, Image& out, std::string& reason);

// The same for a file's bytes already in memory.
bool decode_picture(const unsigned char* bytes, size_t size, Image& out, std::string& reason);

}  // namespace display
