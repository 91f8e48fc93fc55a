#include "frontend/raster/picture_limits.h"

#include <algorithm>
#include <climits>

#include "frontend/raster/decoder_limits.h"
#include "frontend/raster/image.h"

namespace display {
namespace {

static_assert(DECODER_MAX_SIDE == max_image_side, "the decoder takes the sides an image may have");

// stb_image sizes its buffers in int.
constexpr uint64_t int_max = INT_MAX;
// Deflate's best: 258 bytes from a length code and a distance code of one bit each.
constexpr uint64_t deflate_best_ratio = 1032;
// The decoder's small blocks beside the pixel buffers (tables, contexts, row buffers).
constexpr uint64_t small_blocks = uint64_t(1) << 20;

uint64_t pixels(const PictureLayout& l) { return uint64_t(l.w) * uint64_t(l.h); }

std::string size_text(const PictureLayout& l) { return std::to_string(l.w) + " x " + std::to_string(l.h); }

uint64_t ceil_div(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

// --- PNG ---------------------------------------------------------------------

bool png_kind_known(const PictureLayout& l) {
  const bool depth_known = l.depth == 1 || l.depth == 2 || l.depth == 4 || l.depth == 8 || l.depth == 16;
  const bool colour_known =
      l.colour_type == 0 || l.colour_type == 2 || l.colour_type == 3 || l.colour_type == 4 || l.colour_type == 6;
  return depth_known && colour_known;
}

bool png_palette(const PictureLayout& l) { return l.colour_type == 3; }

// Samples per pixel in the file's rows: one index for a palette.
uint64_t png_samples(const PictureLayout& l) {
  switch (l.colour_type) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

uint64_t png_sample_bytes(const PictureLayout& l) { return l.depth == 16 ? 2 : 1; }

// Samples per pixel of the rows the decoder unfilters into: the palette's
// indices, or the file's samples with an alpha added for a tRNS chunk.
uint64_t png_unfiltered_samples(const PictureLayout& l) {
  if (png_palette(l)) return 1;
  return png_samples(l) + (l.transparency ? 1 : 0);
}

// Samples per pixel of the decoder's 8-bit result: a palette's colours (with
// their alpha when a tRNS chunk gives one), or the unfiltered samples.
uint64_t png_result_samples(const PictureLayout& l) {
  if (png_palette(l)) return l.transparency ? 4 : 3;
  return png_unfiltered_samples(l);
}

// The decoder's size for the inflated rows, filter bytes included: exact for a
// file that is not interlaced, a little short for one that is.
uint64_t png_rows(const PictureLayout& l) {
  return (uint64_t(l.w) * uint64_t(l.depth) + 7) / 8 * uint64_t(l.h) * png_samples(l) + uint64_t(l.h);
}

// The inflated rows' buffer: interlaced rows outgrow the decoder's size and
// the buffer doubles.
uint64_t png_rows_buffer(const PictureLayout& l) { return png_rows(l) * (l.interlaced ? 2 : 1); }

// The IDAT chunks, gathered in a buffer that doubles as they come.
uint64_t png_compressed_buffer(const PictureLayout& l) { return 2 * l.data_bytes + 4096; }

uint64_t png_unfiltered(const PictureLayout& l) { return pixels(l) * png_unfiltered_samples(l) * png_sample_bytes(l); }

// --- JPEG --------------------------------------------------------------------

// The components a frame header declares, as many as the layout keeps.
int jpeg_components(const PictureLayout& l) { return std::clamp(l.components, 0, 4); }

// A component's samples as the decoder stores them, padded to whole MCUs.
uint64_t jpeg_component_samples(const PictureLayout& l, int c) {
  int h_max = 1, v_max = 1;
  for (int i = 0; i < jpeg_components(l); ++i) {
    h_max = std::max(h_max, std::clamp(l.h_sampling[i], 1, 4));
    v_max = std::max(v_max, std::clamp(l.v_sampling[i], 1, 4));
  }
  const uint64_t mcus_x = ceil_div(uint64_t(l.w), uint64_t(8 * h_max));
  const uint64_t mcus_y = ceil_div(uint64_t(l.h), uint64_t(8 * v_max));
  return mcus_x * uint64_t(std::clamp(l.h_sampling[c], 1, 4)) * 8 * mcus_y *
         uint64_t(std::clamp(l.v_sampling[c], 1, 4)) * 8;
}

// The samples, and for a progressive file their coefficients of two bytes each.
uint64_t jpeg_component_bytes(const PictureLayout& l, int c) {
  return jpeg_component_samples(l, c) * (l.progressive ? 3 : 1) + 2 * 15;
}

// --- BMP ---------------------------------------------------------------------

// The bits the decoder reads for each pixel, 0 for a count it refuses: above
// 16 bits it reads four bytes a pixel whatever count the header gives.
int bmp_bits_read(const PictureLayout& l) {
  const int b = l.bits_per_pixel;
  if (b == 1 || b == 4 || b == 8 || b == 16 || b == 24) return b;
  return b > 16 ? 32 : 0;
}

}  // namespace

int channels_to_ask(const PictureLayout& l) { return l.format == PictureFormat::png ? 0 : 4; }

std::string beyond_decoder(const PictureLayout& l) {
  if (l.w > max_image_side)
    return size_text(l) + " is wider than the decoder's " + std::to_string(max_image_side) + "-pixel limit";
  if (l.h > max_image_side)
    return size_text(l) + " is taller than the decoder's " + std::to_string(max_image_side) + "-pixel limit";
  const bool png = l.format == PictureFormat::png && png_kind_known(l);
  uint64_t limit = int_max / 4;  // the JPEG and BMP decoders' four-channel result in one buffer
  if (png) {
    // The header check: the file's samples (a palette's counted as four) within 2^30.
    limit = (uint64_t(1) << 30) / (png_palette(l) ? 4 : png_samples(l));
    // The unfiltered rows in one buffer.
    limit = std::min(limit, int_max / (png_unfiltered_samples(l) * png_sample_bytes(l)));
  }
  const char* format = l.format == PictureFormat::png ? "PNG" : l.format == PictureFormat::jpeg ? "JPEG" : "BMP";
  if (pixels(l) > limit)
    return size_text(l) + " is " + std::to_string(pixels(l)) + " pixels, more than the decoder's " +
           std::to_string(limit) + "-pixel limit for this " + format;
  if (png && png_rows(l) > int_max)
    return size_text(l) + " inflates to " + std::to_string(png_rows(l)) + " bytes of rows, more than the decoder's " +
           std::to_string(int_max) + "-byte limit";
  return "";
}

std::string too_little_data(const PictureLayout& l) {
  uint64_t least = 0;
  switch (l.format) {
    case PictureFormat::png:
      if (png_kind_known(l)) least = ceil_div(png_rows(l), deflate_best_ratio);
      break;
    case PictureFormat::jpeg:
      // Every 8 x 8 block of the full-resolution component is coded, in at least one bit.
      least = ceil_div(ceil_div(uint64_t(l.w), 8) * ceil_div(uint64_t(l.h), 8), 8);
      break;
    case PictureFormat::bmp:
      // Uncompressed rows padded to four bytes; the last row's padding may be missing.
      if (const int bits = bmp_bits_read(l); bits != 0) {
        const uint64_t row_bits = uint64_t(l.w) * uint64_t(bits);
        least = (row_bits + 31) / 32 * 4 * (uint64_t(l.h) - 1) + (row_bits + 7) / 8;
      }
      break;
    case PictureFormat::unknown: break;
  }
  if (l.data_bytes >= least) return "";
  return "holds " + std::to_string(l.data_bytes) + " bytes of pixel data, too few for " + size_text(l) +
         " pixels (at least " + std::to_string(least) + ")";
}

uint64_t decoding_bytes(const PictureLayout& l) {
  const uint64_t image = 4 * pixels(l);
  if (l.format == PictureFormat::png && png_kind_known(l)) {
    const uint64_t rows = png_rows_buffer(l);
    const uint64_t result = pixels(l) * png_result_samples(l);
    // Interlaced: the whole image and the rows of its largest pass.
    const uint64_t unfiltered = png_unfiltered(l) * (l.interlaced ? 2 : 1);
    uint64_t peak = std::max(png_compressed_buffer(l) + rows, rows + unfiltered + (png_palette(l) ? result : 0));
    if (png_sample_bytes(l) == 2) peak = std::max(peak, png_unfiltered(l) + result);
    // The decoder's result and the image made from it.
    return std::max(peak, result + image) + small_blocks;
  }
  uint64_t peak = 2 * image;  // the four-channel result and the image made from it
  if (l.format == PictureFormat::jpeg) {
    uint64_t components = 0;
    for (int c = 0; c < jpeg_components(l); ++c) components += jpeg_component_bytes(l, c);
    peak = std::max(peak, components + image);
  }
  return peak + small_blocks;
}

uint64_t largest_decoder_request(const PictureLayout& l) {
  uint64_t largest = 0;
  if (l.format == PictureFormat::png && png_kind_known(l)) {
    largest = std::max({png_compressed_buffer(l), png_rows_buffer(l), png_unfiltered(l),
                        pixels(l) * png_result_samples(l)});
  } else {
    largest = 4 * pixels(l) + 1;
    if (l.format == PictureFormat::jpeg)
      for (int c = 0; c < jpeg_components(l); ++c) largest = std::max(largest, jpeg_component_bytes(l, c));
  }
  return largest + small_blocks;
}

}  // namespace display
