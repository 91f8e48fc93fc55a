#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "frontend/raster/image.h"

namespace picture {

// Decodes a PNG, JPEG or BMP file into out (0xAARRGGBB, top row first, never
// flipped). Returns false with a short reason on any failure. A picture loads
// whenever the decoder can represent it and memory can hold it: what lies
// beyond the decoder's bounds, pixel data too short for the declared size,
// and a picture whose decoding needs more than memory_available bytes (when
// known) are refused, each with its reason, before anything is allocated for
// the pixels; data that expands beyond what the declared pixels need is
// refused as it expands. out is left as it was on failure. A relative path is
// read from folder when one is given (see file_bytes.h). Once the checks
// have passed, before the pixels take anything, claimed hears how much
// memory the picture takes at most: the file's bytes and its decoding's.
bool load_picture_file(const std::string& path, raster::Image& out, std::string& reason,
                       std::optional<uint64_t> memory_available = std::nullopt, const std::string& folder = "",
                       const std::function<void(uint64_t bytes)>& claimed = {});

// The same for a file's bytes already in memory; claimed hears the decoding's
// memory alone.
bool decode_picture(const unsigned char* bytes, size_t size, raster::Image& out, std::string& reason,
                    std::optional<uint64_t> memory_available = std::nullopt,
                    const std::function<void(uint64_t bytes)>& claimed = {});

}  // namespace picture
