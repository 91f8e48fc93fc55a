#pragma once
#include <cstdint>
#include <string>

#include "frontend/raster/picture_layout.h"

// What a picture's layout allows, judged before the decoder (stb_image 2.27 as
// compiled in stb_image_impl.c) spends anything on it. The refusals return
// their reason, "" when the picture passes; they need a sized layout with both
// sides above 0.
namespace display {

// The channels to ask of the decoder: a PNG's own, so that its rows reach the
// image in one conversion instead of two, and four from the JPEG and BMP
// decoders, which write their result once either way.
int channels_to_ask(const PictureLayout& l);

// The decoder's own bounds: a side, the pixels of one picture, the size of a
// PNG's inflated rows.
std::string beyond_decoder(const PictureLayout& l);

// Pixel data too short for the declared size even at the format's best
// compression: a file cut short, or a header promising what its data cannot
// hold. Such files are refused before the decoder allocates for the promise.
std::string too_little_data(const PictureLayout& l);

// The most memory decoding takes at once, the finished image included and the
// file's own bytes not.
uint64_t decoding_bytes(const PictureLayout& l);

// The largest single block the decoder may ask for while decoding this
// picture; a larger request means data that expands beyond what the declared
// pixels need (an inflate bomb) and is refused.
uint64_t largest_decoder_request(const PictureLayout& l);

}  // namespace display
