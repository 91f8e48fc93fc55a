#include "frontend/picture/picture_limits.h"

#include <algorithm>
#include <climits>

#include "frontend/picture/decoder_limits.h"
#include "frontend/picture/jpeg_decoder.h"
#include "frontend/picture/png_decoder.h"
#include "frontend/raster/image.h"

namespace picture {
namespace {

static_assert(DECODER_MAX_SIDE == raster::max_image_side, "the decoder takes the sides an image may have");

// stb_image sizes its buffers in int.
constexpr uint64_t int_max = INT_MAX;
// Deflate's best: 258 bytes from a length code and a distance code of one bit each.
constexpr uint64_t deflate_best_ratio = 1032;
// The decoders' small blocks beside the pixel buffers (tables, contexts, zlib's window).
constexpr uint64_t small_blocks = uint64_t(1) << 20;

uint64_t pixels(const PictureLayout& l) { return uint64_t(l.w) * uint64_t(l.h); }

std::string size_text(const PictureLayout& l) { return std::to_string(l.w) + " x " + std::to_string(l.h); }

uint64_t ceil_div(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

// --- PNG: libspng ------------------------------------------------------------

bool png_kind_known(const PictureLayout& l) {
  const bool depth_known = l.depth == 1 || l.depth == 2 || l.depth == 4 || l.depth == 8 || l.depth == 16;
  const bool colour_known =
      l.colour_type == 0 || l.colour_type == 2 || l.colour_type == 3 || l.colour_type == 4 || l.colour_type == 6;
  return depth_known && colour_known;
}

// Samples per pixel in the file's rows: one index for a palette.
uint64_t png_samples(const PictureLayout& l) {
  switch (l.colour_type) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

// One row as the file stores it, its filter byte included; a kind the decoder
// refuses counts as the widest, 16-bit RGBA.
uint64_t png_row(const PictureLayout& l) {
  if (!png_kind_known(l)) return 8 * uint64_t(l.w) + 1;
  return (uint64_t(l.w) * png_samples(l) * uint64_t(l.depth) + 7) / 8 + 1;
}

// The inflated rows of the whole picture, filter bytes included: exact for a
// file that is not interlaced, a little short for one that is.
uint64_t png_rows(const PictureLayout& l) { return (png_row(l) - 1) * uint64_t(l.h) + uint64_t(l.h); }

// libspng decodes straight into the image, a row at a time: the row being
// unfiltered and the one before it, and for an interlaced file a pixel row
// that each pass's pixels are spread from; a picture decoded on two threads
// adds their ring of rows. Its text and colour-profile chunks come on top.
uint64_t png_buffers(const PictureLayout& l) {
  return 2 * png_row(l) + (l.interlaced ? 4 * uint64_t(l.w) : 0) +
         png_two_thread_bytes(uint32_t(l.w), uint32_t(l.h), l.interlaced);
}

// --- JPEG ----------------------------------------------------------------------

// The components a frame header declares, as many as the layout keeps.
int jpeg_components(const PictureLayout& l) { return std::clamp(l.components, 0, 4); }

struct McuGrid {
  uint64_t columns, rows;
};

McuGrid jpeg_mcus(const PictureLayout& l) {
  int h_max = 1, v_max = 1;
  for (int i = 0; i < jpeg_components(l); ++i) {
    h_max = std::max(h_max, std::clamp(l.h_sampling[i], 1, 4));
    v_max = std::max(v_max, std::clamp(l.v_sampling[i], 1, 4));
  }
  return {ceil_div(uint64_t(l.w), uint64_t(8 * h_max)), ceil_div(uint64_t(l.h), uint64_t(8 * v_max))};
}

// A component's samples in one row of MCUs, and in the whole picture, padded
// to whole MCUs.
uint64_t jpeg_mcu_row_samples(const PictureLayout& l, int c) {
  return jpeg_mcus(l).columns * uint64_t(std::clamp(l.h_sampling[c], 1, 4)) * 8 *
         uint64_t(std::clamp(l.v_sampling[c], 1, 4)) * 8;
}

uint64_t jpeg_component_samples(const PictureLayout& l, int c) {
  return jpeg_mcu_row_samples(l, c) * jpeg_mcus(l).rows;
}

// libjpeg-turbo writes the picture's rows straight into the image; beside it,
// a few rows of MCUs of each component on their way through upsampling, a row
// pointer for each image row, and for a progressive file every component's
// coefficients, two bytes a sample, until the last scan. A CMYK file is
// decoded into a buffer of its own first, as large as the image.
uint64_t libjpeg_bytes(const PictureLayout& l) {
  uint64_t bytes = 4 * pixels(l) * (l.components == 4 ? 2 : 1) + 8 * uint64_t(l.h);
  for (int c = 0; c < jpeg_components(l); ++c)
    bytes += 4 * jpeg_mcu_row_samples(l, c) + (l.progressive ? 2 * jpeg_component_samples(l, c) : 0);
  return bytes;
}

// stb_image's component buffers: the samples, and for a progressive file
// their coefficients of two bytes each.
uint64_t stb_jpeg_component_bytes(const PictureLayout& l, int c) {
  return jpeg_component_samples(l, c) * (l.progressive ? 3 : 1) + 2 * 15;
}

// --- BMP: stb_image --------------------------------------------------------------

// The bits the decoder reads for each pixel, 0 for a count it refuses: above
// 16 bits it reads four bytes a pixel whatever count the header gives.
int bmp_bits_read(const PictureLayout& l) {
  const int b = l.bits_per_pixel;
  if (b == 1 || b == 4 || b == 8 || b == 16 || b == 24) return b;
  return b > 16 ? 32 : 0;
}

bool decoded_by_stb_image(const PictureLayout& l) {
  return l.format == PictureFormat::bmp || (l.format == PictureFormat::jpeg && !jpeg_decoder_takes(l));
}

}  // namespace

std::string beyond_decoder(const PictureLayout& l) {
  if (l.w > raster::max_image_side)
    return size_text(l) + " is wider than the decoder's " + std::to_string(raster::max_image_side) + "-pixel limit";
  if (l.h > raster::max_image_side)
    return size_text(l) + " is taller than the decoder's " + std::to_string(raster::max_image_side) + "-pixel limit";
  // stb_image's four-channel result in one buffer, sized in int.
  const uint64_t limit = int_max / 4;
  if (decoded_by_stb_image(l) && pixels(l) > limit)
    return size_text(l) + " is " + std::to_string(pixels(l)) + " pixels, more than the decoder's " +
           std::to_string(limit) + "-pixel limit for this " + (l.format == PictureFormat::jpeg ? "JPEG" : "BMP");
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
  if (l.format == PictureFormat::png) return image + png_buffers(l) + png_ancillary_bytes + small_blocks;
  if (l.format == PictureFormat::jpeg && !decoded_by_stb_image(l)) return libjpeg_bytes(l) + small_blocks;
  // stb_image: its four-channel result, and the image made from it.
  uint64_t peak = 2 * image;
  if (l.format == PictureFormat::jpeg) {
    uint64_t components = 0;
    for (int c = 0; c < jpeg_components(l); ++c) components += stb_jpeg_component_bytes(l, c);
    peak = std::max(peak, components + image);
  }
  return peak + small_blocks;
}

uint64_t largest_decoder_request(const PictureLayout& l) {
  if (l.format == PictureFormat::png)
    return std::max({png_row(l), l.interlaced ? 4 * uint64_t(l.w) : 0, png_ancillary_bytes}) + small_blocks;
  uint64_t largest = 4 * pixels(l) + 1;
  if (l.format == PictureFormat::jpeg)
    for (int c = 0; c < jpeg_components(l); ++c) largest = std::max(largest, stb_jpeg_component_bytes(l, c));
  return largest + small_blocks;
}

}  // namespace picture
