#include "frontend/picture/png_decoder.h"

#include <spng.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "frontend/picture/decoder_allocation.h"
#include "frontend/picture/decoder_limits.h"
#include "frontend/picture/huge_pages.h"
#include "frontend/picture/png_row_handoff.h"
#include "frontend/picture/png_scanlines.h"

namespace picture {
namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "RGBA bytes read as 0xAABBGGRR");

void* limited_calloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  return picture_decoder_malloc(count * size);  // zeroed already
}

struct SpngFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

std::string failure(int error) { return std::string("cannot be decoded (") + spng_strerror(error) + ")"; }

// RGBA bytes, read as little-endian words (0xAABBGGRR), to 0xAARRGGBB.
uint32_t rgba_to_argb(uint32_t p) { return (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16; }

// The rows the writer turns into 0xAARRGGBB: 8-bit samples as the file has
// them, unfiltered by the writer, or libspng's 8-bit RGBA for every other
// kind, transparency applied.
enum class RowLayout { rgba, rgb, grey_alpha, grey };

void row_to_argb(RowLayout layout, const unsigned char* row, uint32_t* out, size_t w) {
  switch (layout) {
    case RowLayout::rgba:
      for (size_t x = 0; x < w; ++x) {
        uint32_t p;
        std::memcpy(&p, row + 4 * x, 4);
        out[x] = rgba_to_argb(p);
      }
      break;
    case RowLayout::rgb:
      for (size_t x = 0; x < w; ++x, row += 3)
        out[x] = 0xFF000000u | uint32_t(row[0]) << 16 | uint32_t(row[1]) << 8 | row[2];
      break;
    case RowLayout::grey_alpha:
      for (size_t x = 0; x < w; ++x, row += 2) out[x] = uint32_t(row[1]) << 24 | 0x010101u * row[0];
      break;
    case RowLayout::grey:
      for (size_t x = 0; x < w; ++x) out[x] = 0xFF000000u | 0x010101u * row[x];
      break;
  }
}

// A picture of this many rows or more is decoded on two threads: the
// caller's inflates rows (and unfilters them where libspng decodes them)
// while a second turns them into the image, touching its memory for the
// first time as it goes. Interlaced rows are complete only with the last
// pass: those stay on one thread.
constexpr uint32_t two_thread_rows = 16;
// The ring between the two: enough rows that neither waits on the other's
// every hiccup, few enough to stay in the processor's caches, and about an
// eighth of the image at most.
constexpr size_t ring_bytes = size_t(4) << 20;
constexpr size_t ring_rows = 64;

size_t ring_slots(size_t slot_bytes, uint32_t h) {
  return std::clamp<size_t>(ring_bytes / slot_bytes, 2, std::min<size_t>(ring_rows, h / 8));
}

// zlib's inflate state and its 32 KiB window, with room to spare.
constexpr uint64_t zlib_state_bytes = uint64_t(64) << 10;

// Room for n pixels, untouched, in large pages.
void reserve_pixels(Image& img, size_t n) {
  img.px.reserve(n);
  advise_huge_pages(img.px.data(), n * sizeof(uint32_t));
}

// Room for the next row at the end of img, within its reserved pixels.
uint32_t* next_image_row(Image& img) {
  const size_t at = img.px.size();
  img.px.resize(at + size_t(img.w));
  return img.px.data() + at;
}

// The whole image in one call, on this thread.
int decode_whole(spng_ctx* ctx, Image& img) {
  img.px.resize(size_t(img.w) * size_t(img.h));
  const int error = spng_decode_image(ctx, img.px.data(), img.px.size() * 4, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  if (error == 0)
    for (uint32_t& p : img.px) p = rgba_to_argb(p);
  return error;
}

// Runs write on a second thread while decode passes it rows on this one and
// closes the handoff: decode's error, 0 when every row is in img, or nothing
// when no thread could be started, before anything was decoded.
template <typename Write, typename Decode>
std::optional<int> decode_in_two_threads(Image& img, Write write, Decode decode) {
  std::thread writer;
  try {
    writer = std::thread(write);
  } catch (const std::system_error&) {
    return std::nullopt;
  }
  const int error = decode();
  writer.join();
  if (error == 0 && img.px.size() != size_t(img.w) * size_t(img.h)) return SPNG_EINTERNAL;
  return error;
}

// The 8-bit kinds without a tRNS chunk: this thread inflates the scanlines,
// the writer unfilters them into two rows of its own (the one above and the
// one below) and converts them.
std::optional<int> decode_scanlines(PngIdatStream& stream, RowLayout layout, size_t pixel_bytes, Image& img) {
  const size_t row_bytes = size_t(img.w) * pixel_bytes;
  PngRowHandoff rows(ring_slots(1 + row_bytes, uint32_t(img.h)), 1 + row_bytes);
  std::vector<unsigned char> unfiltered(2 * row_bytes);  // zeros above the first row
  const auto write = [&] {
    unsigned char* above = unfiltered.data();
    unsigned char* row = above + row_bytes;
    while (const unsigned char* scanline = rows.next_row()) {
      png_unfilter(scanline, above, row, row_bytes, pixel_bytes);
      rows.row_done();
      row_to_argb(layout, row, next_image_row(img), size_t(img.w));
      std::swap(above, row);
    }
  };
  const auto decode = [&] {
    int error = 0;
    for (uint32_t y = 0; error == 0 && y < uint32_t(img.h); ++y) {
      unsigned char* slot = rows.free_slot();
      error = stream.read(slot, rows.slot_bytes());
      // Checked here, so that the writer never fails.
      if (error == 0 && slot[0] > png_last_filter) error = SPNG_EFILTER;
      if (error == 0) rows.pass_row();
    }
    rows.close();
    return error;
  };
  return decode_in_two_threads(img, write, decode);
}

// Every other kind: libspng decodes rows to 8-bit RGBA on this thread, the
// writer converts them.
std::optional<int> decode_spng_rows(spng_ctx* ctx, Image& img) {
  const size_t row_bytes = size_t(img.w) * 4;
  PngRowHandoff rows(ring_slots(row_bytes, uint32_t(img.h)), row_bytes);
  const auto write = [&] {
    while (const unsigned char* row = rows.next_row()) {
      row_to_argb(RowLayout::rgba, row, next_image_row(img), size_t(img.w));
      rows.row_done();
    }
  };
  const auto decode = [&] {
    int error = spng_decode_image(ctx, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    uint32_t passed = 0;
    while (error == 0 && passed < uint32_t(img.h)) {
      error = spng_decode_row(ctx, rows.free_slot(), rows.slot_bytes());
      if (error == 0 || error == SPNG_EOI) {
        rows.pass_row();
        ++passed;
      }
    }
    rows.close();
    // libspng says SPNG_EOI with the last row, after writing it.
    if (error == SPNG_EOI && passed == uint32_t(img.h)) return 0;
    return error == 0 || error == SPNG_EOI ? SPNG_EINTERNAL : error;
  };
  return decode_in_two_threads(img, write, decode);
}

// Decodes img's rows on two threads, by the kind of picture: libspng's error,
// 0, or nothing when no thread could be started, before anything was decoded.
std::optional<int> decode_rows(spng_ctx* ctx, const spng_ihdr& ihdr, const unsigned char* bytes, size_t size,
                               Image& img) {
  spng_trns trns{};
  const int trns_error = spng_get_trns(ctx, &trns);
  if (trns_error != 0 && trns_error != SPNG_ECHUNKAVAIL) return trns_error;
  const size_t first_idat = png_first_idat(bytes, size);
  if (ihdr.bit_depth == 8 && trns_error == SPNG_ECHUNKAVAIL && first_idat != 0) {
    PngIdatStream stream(bytes, size, first_idat);
    switch (ihdr.color_type) {
      case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: return decode_scanlines(stream, RowLayout::rgba, 4, img);
      case SPNG_COLOR_TYPE_TRUECOLOR: return decode_scanlines(stream, RowLayout::rgb, 3, img);
      case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: return decode_scanlines(stream, RowLayout::grey_alpha, 2, img);
      case SPNG_COLOR_TYPE_GRAYSCALE: return decode_scanlines(stream, RowLayout::grey, 1, img);
      default: break;
    }
  }
  return decode_spng_rows(ctx, img);
}

}  // namespace

bool decode_png(const unsigned char* bytes, size_t size, Image& out, std::string& reason) {
  spng_alloc alloc{picture_decoder_malloc, picture_decoder_realloc, limited_calloc, picture_decoder_free};
  // stb_image checked neither the chunks' CRCs nor the Adlers, and read
  // pictures whose checksums were wrong: so do we.
  std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new2(&alloc, SPNG_CTX_IGNORE_ADLER32));
  if (!ctx) {
    reason = "not enough memory to start decoding";
    return false;
  }
  spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
  spng_set_image_limits(ctx.get(), DECODER_MAX_SIDE, DECODER_MAX_SIDE);
  spng_set_chunk_limits(ctx.get(), png_ancillary_bytes, png_ancillary_bytes);
  spng_set_png_buffer(ctx.get(), bytes, size);
  spng_ihdr ihdr{};
  size_t decoded_size = 0;
  int error = spng_get_ihdr(ctx.get(), &ihdr);
  if (error == 0) error = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &decoded_size);
  if (error != 0) {
    reason = failure(error);
    return false;
  }
  try {
    Image img;
    img.w = int(ihdr.width);
    img.h = int(ihdr.height);
    const size_t pixels = size_t(ihdr.width) * size_t(ihdr.height);
    if (decoded_size != pixels * 4) {
      reason = "cannot be decoded (libspng's size of the rows differs from the picture's)";
      return false;
    }
    reserve_pixels(img, pixels);
    std::optional<int> rows_error;
    if (ihdr.interlace_method == 0 && ihdr.height >= two_thread_rows)
      rows_error = decode_rows(ctx.get(), ihdr, bytes, size, img);
    error = rows_error ? *rows_error : decode_whole(ctx.get(), img);
    if (error != 0) {
      reason = failure(error);
      return false;
    }
    out = std::move(img);
    return true;
  } catch (const std::bad_alloc&) {
    reason = "not enough memory for " + std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) + " pixels";
    return false;
  }
}

uint64_t png_two_thread_bytes(uint32_t w, uint32_t h, bool interlaced) {
  if (interlaced || h < two_thread_rows) return 0;
  // The widest rows either way: libspng's 8-bit RGBA rows, or stored rows of
  // four bytes a pixel with their filter byte.
  const uint64_t rgba_row = 4 * uint64_t(w);
  const uint64_t ring = std::max(ring_slots(rgba_row, h) * rgba_row, ring_slots(rgba_row + 1, h) * (rgba_row + 1));
  return ring + 2 * rgba_row + zlib_state_bytes;
}

}  // namespace picture
