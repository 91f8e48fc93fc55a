#pragma once
#include <string>

#include "image.h"

namespace display {

// Decodes a PNG, JPEG or BMP file into out (0xAARRGGBB, top row first).
// Returns false with a short reason on any failure, including pictures whose
// declared size exceeds the pixel budget.
bool load_picture_file(const std::string& path, Image& out, std::string& reason);

}  // namespace display
