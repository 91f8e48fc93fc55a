#pragma once
#include <cstdint>
#include <string>

#include "frontend/picture/picture_layout.h"

// What a picture's layout allows, judged before its decoder spends anything
// on it. Each format goes to its own decoder: PNG to libspng, JPEG to
// libjpeg-turbo up to its 65,500 pixels a side and beyond that to stb_image
// 2.27 (stb_image_impl.c), as BMP does. The refusals return their reason, ""
// when the picture passes; they need a sized layout with both sides above 0.
namespace picture {

// The decoder's own bounds: a side, and stb_image's pixels of one picture.
std::string beyond_decoder(const PictureLayout& l);

// Pixel data too short for the declared size even at the format's best
// compression: a file cut short, or a header promising what its data cannot
// hold. Such files are refused before the decoder allocates for the promise.
std::string too_little_data(const PictureLayout& l);

// The most memory decoding takes at once, the finished image included and the
// file's own bytes not.
uint64_t decoding_bytes(const PictureLayout& l);

// The largest single block libspng or stb_image may ask for while decoding
// this picture (their allocations go through decoder_allocation.h); a larger
// request means data that expands beyond what the declared pixels need (an
// inflate bomb) and is refused. libjpeg-turbo allocates by itself.
uint64_t largest_decoder_request(const PictureLayout& l);

}  // namespace picture
