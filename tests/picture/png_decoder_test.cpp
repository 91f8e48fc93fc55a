#include "frontend/picture/png_decoder.h"

#include <gtest/gtest.h>
#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/picture_bytes.h"

namespace picture {
namespace {

using namespace picture_bytes;

// A PNG kind: colour type, depth, and whether a tRNS chunk gives transparency.
struct Kind {
  uint8_t colour_type, depth;
  bool trns;
};

std::string kind_name(const Kind& k, uint32_t w, uint32_t h, bool interlaced) {
  return "colour type " + std::to_string(k.colour_type) + ", depth " + std::to_string(k.depth) +
         (k.trns ? ", tRNS" : "") + ", " + std::to_string(w) + " x " + std::to_string(h) +
         (interlaced ? ", interlaced" : "");
}

uint32_t samples_per_pixel(uint8_t colour_type) {
  switch (colour_type) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

// The unfiltered rows of a picture, each with its filter byte: half of them
// None over bytes from a small alphabet, so that tRNS colours turn up, and
// half Sub, Up, Average or Paeth over any bytes, which unfilter to anything.
Bytes random_rows(const Kind& k, uint32_t w, uint32_t h, bool interlaced, std::mt19937& random) {
  struct Pass {
    uint32_t x0, y0, dx, dy;
  };
  const Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  const Pass whole = {0, 0, 1, 1};
  const uint32_t bits = samples_per_pixel(k.colour_type) * k.depth;
  const uint8_t alphabet[] = {0x00, 0x10, 0xFF};
  Bytes rows;
  for (const Pass& p : interlaced ? std::vector<Pass>(adam7, adam7 + 7) : std::vector<Pass>{whole}) {
    const uint32_t pw = w > p.x0 ? (w - p.x0 + p.dx - 1) / p.dx : 0, ph = h > p.y0 ? (h - p.y0 + p.dy - 1) / p.dy : 0;
    if (pw == 0) continue;
    for (uint32_t y = 0; y < ph; ++y) {
      const uint8_t filter = uint8_t(random() % 5);
      rows.push_back(filter);
      for (uint32_t i = 0; i < (uint64_t(pw) * bits + 7) / 8; ++i)
        rows.push_back(filter == 0 ? alphabet[random() % 3] : uint8_t(random()));
    }
  }
  return rows;
}

Bytes zlib_stream(const Bytes& data) {
  Bytes out(compressBound(uLong(data.size())));
  uLongf size = uLongf(out.size());
  compress2(out.data(), &size, data.data(), uLong(data.size()), 6);
  out.resize(size);
  return out;
}

struct Chunk {
  const char* type;
  Bytes data;
};

// The file, with the chunks after the header, palette and transparency.
Bytes png_file(const Kind& k, uint32_t w, uint32_t h, bool interlaced, const std::vector<Chunk>& chunks) {
  Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes ihdr;
  put_be32(ihdr, w);
  put_be32(ihdr, h);
  ihdr.insert(ihdr.end(), {k.depth, k.colour_type, 0, 0, uint8_t(interlaced)});
  png_chunk(b, "IHDR", ihdr);
  if (k.colour_type == 3) {
    Bytes plte;
    for (uint32_t i = 0; i < (1u << k.depth); ++i) plte.insert(plte.end(), {uint8_t(i), uint8_t(i * 7), uint8_t(~i)});
    png_chunk(b, "PLTE", plte);
  }
  if (k.trns) {
    // 0x10 in every sample: a colour the rows' alphabet makes often. A
    // palette's alphas run down from 255 over its first entries.
    Bytes trns;
    if (k.colour_type == 3)
      for (uint32_t i = 0; i < std::min(1u << k.depth, 7u); ++i) trns.push_back(uint8_t(255 - 40 * i));
    else
      for (uint32_t c = 0; c < samples_per_pixel(k.colour_type); ++c) trns.insert(trns.end(), {0, uint8_t(k.depth < 8 ? 1 : 0x10)});
    png_chunk(b, "tRNS", trns);
  }
  for (const Chunk& c : chunks) png_chunk(b, c.type, c.data);
  return b;
}

Bytes png_file(const Kind& k, uint32_t w, uint32_t h, bool interlaced, const Bytes& idat) {
  return png_file(k, w, h, interlaced, {{"IDAT", idat}, {"IEND", {}}});
}

// The reference: libspng decoding the whole image in one call, as the front
// end did before its rows went to a second thread, to 0xAARRGGBB.
bool reference_decode(const Bytes& file, Image& out, std::string& reason) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_IGNORE_ADLER32);
  spng_set_crc_action(ctx, SPNG_CRC_USE, SPNG_CRC_USE);
  spng_set_png_buffer(ctx, file.data(), file.size());
  spng_ihdr ihdr{};
  size_t size = 0;
  int error = spng_get_ihdr(ctx, &ihdr);
  if (error == 0) error = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
  Image img(int(ihdr.width), int(ihdr.height));
  if (error == 0) error = spng_decode_image(ctx, img.px.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  spng_ctx_free(ctx);
  if (error != 0) {
    reason = std::string("cannot be decoded (") + spng_strerror(error) + ")";
    return false;
  }
  for (uint32_t& p : img.px) p = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
  out = std::move(img);
  return true;
}

// decode_png against the reference on one file: the same pixels, or the same
// refusal with the image left as it was.
void expect_as_reference(const Bytes& file, const std::string& name) {
  Image want, got(1, 1);
  got.px[0] = 0x12345678;
  std::string want_reason, got_reason;
  const bool want_ok = reference_decode(file, want, want_reason);
  const bool got_ok = decode_png(file.data(), file.size(), got, got_reason);
  ASSERT_EQ(got_ok, want_ok) << name << ": " << got_reason << " / " << want_reason;
  if (want_ok) {
    ASSERT_EQ(got.w, want.w) << name;
    ASSERT_EQ(got.h, want.h) << name;
    size_t wrong = 0;
    for (size_t i = 0; i < want.px.size(); ++i) wrong += got.px[i] != want.px[i];
    EXPECT_EQ(wrong, 0u) << name;
  } else {
    EXPECT_EQ(got_reason, want_reason) << name;
    EXPECT_EQ(got.w, 1) << name;
    EXPECT_EQ(got.px, std::vector<uint32_t>{0x12345678}) << name;
  }
}

const Kind every_kind[] = {
    {0, 1, false}, {0, 2, false}, {0, 4, false}, {0, 8, false}, {0, 16, false}, {0, 1, true},  {0, 8, true},
    {0, 16, true}, {2, 8, false}, {2, 16, false}, {2, 8, true}, {2, 16, true}, {3, 1, false}, {3, 2, false},
    {3, 4, false}, {3, 8, false}, {3, 2, true},  {3, 8, true},  {4, 8, false}, {4, 16, false}, {6, 8, false},
    {6, 16, false},
};

// Every colour type and depth, with and without transparency, interlaced or
// not, pixel for pixel as libspng decodes the whole image: pictures too
// short for a second thread, and heights that end the picture at every place
// in the ring of rows between the two threads (2 slots from 16 rows, 3 from
// 24, 64 from 512), widths ending inside a byte of packed samples.
TEST(PngDecoder, EveryKindDecodesAsTheWholeImage) {
  struct Size {
    uint32_t w, h;
  };
  const Size sizes[] = {{1, 1}, {7, 15}, {7, 16}, {13, 17}, {1, 24}, {5, 31}, {33, 64}, {301, 520}, {3, 1031}};
  std::mt19937 random(7);
  for (const Kind& k : every_kind)
    for (const Size& s : sizes)
      for (bool interlaced : {false, true}) {
        const Bytes file = png_file(k, s.w, s.h, interlaced, zlib_stream(random_rows(k, s.w, s.h, interlaced, random)));
        expect_as_reference(file, kind_name(k, s.w, s.h, interlaced));
      }
}

// A stream that goes wrong in the middle of the picture, at the first row,
// around the ring's wrap and at the last: a filter type that does not exist,
// pixel data cut short, and inflate data damaged. Each fails as the whole
// image's decoding does, leaving the image as it was, and never hangs the
// thread waiting for rows.
TEST(PngDecoder, CorruptStreamMidPictureFailsAsTheWholeImage) {
  const uint32_t w = 301, h = 520;
  std::mt19937 random(11);
  for (const Kind& k : {Kind{2, 8, false}, Kind{6, 16, false}, Kind{0, 8, false}, Kind{3, 4, true}}) {
    const Bytes rows = random_rows(k, w, h, false, random);
    const size_t row_bytes = rows.size() / h;
    for (uint32_t bad_row : {0u, 1u, 63u, 64u, 65u, h / 2, h - 1}) {
      Bytes bad = rows;
      bad[bad_row * row_bytes] = 5;
      expect_as_reference(png_file(k, w, h, false, zlib_stream(bad)),
                          kind_name(k, w, h, false) + ", filter type 5 at row " + std::to_string(bad_row));
    }
    const Bytes idat = zlib_stream(rows);
    for (size_t cut : {size_t(2), idat.size() / 3, idat.size() / 2, idat.size() - 5}) {
      Bytes shorter(idat.begin(), idat.begin() + long(cut));
      expect_as_reference(png_file(k, w, h, false, shorter),
                          kind_name(k, w, h, false) + ", data cut after " + std::to_string(cut) + " bytes");
    }
    for (size_t at : {idat.size() / 4, idat.size() / 2, idat.size() * 9 / 10}) {
      Bytes damaged = idat;
      for (size_t i = at; i < at + 16; ++i) damaged[i] ^= 0x5A;
      expect_as_reference(png_file(k, w, h, false, damaged),
                          kind_name(k, w, h, false) + ", data damaged at byte " + std::to_string(at));
    }
  }
}

// The pixel data split over IDAT chunks every way a writer may split it, and
// the chunks around them, read as libspng reads them: empty chunks skipped,
// another chunk before the rows are done refused, anything after them
// ignored, and a file that ends inside a chunk refused.
TEST(PngDecoder, IdatChunksReadAsTheWholeImage) {
  const uint32_t w = 97, h = 40;
  std::mt19937 random(5);
  for (const Kind& k : {Kind{2, 8, false}, Kind{4, 8, false}, Kind{6, 16, false}}) {
    const Bytes idat = zlib_stream(random_rows(k, w, h, false, random));
    const auto piece = [&](size_t from, size_t to) { return Bytes(idat.begin() + long(from), idat.begin() + long(to)); };
    const size_t half = idat.size() / 2, end = idat.size();
    std::vector<Chunk> bytewise;
    for (size_t i = 0; i < end; ++i) bytewise.push_back({"IDAT", piece(i, i + 1)});
    bytewise.push_back({"IEND", {}});
    Bytes cut_in_chunk = png_file(k, w, h, false, {{"IDAT", piece(0, half)}, {"IDAT", piece(half, end)}});
    cut_in_chunk.resize(cut_in_chunk.size() - 12 - (end - half) / 2);  // IEND and half the second chunk
    Bytes cut_in_checksum = png_file(k, w, h, false, idat);
    cut_in_checksum.resize(cut_in_checksum.size() - 12 - 2);  // IEND and half the checksum
    const struct {
      const char* name;
      Bytes file;
    } cases[] = {
        {"one byte a chunk", png_file(k, w, h, false, bytewise)},
        {"empty chunks around the data",
         png_file(k, w, h, false,
                  {{"IDAT", {}}, {"IDAT", piece(0, half)}, {"IDAT", {}}, {"IDAT", piece(half, end)}, {"IDAT", {}},
                   {"IEND", {}}})},
        {"a text chunk between the halves",
         png_file(k, w, h, false,
                  {{"IDAT", piece(0, half)}, {"tEXt", {'a', 0, 'b'}}, {"IDAT", piece(half, end)}, {"IEND", {}}})},
        {"a text chunk after the data", png_file(k, w, h, false, {{"IDAT", idat}, {"tEXt", {'a', 0, 'b'}}, {"IEND", {}}})},
        {"no end chunk", png_file(k, w, h, false, {{"IDAT", idat}})},
        {"the file ending inside a chunk", cut_in_chunk},
        {"the file ending inside the checksum after the data", cut_in_checksum},
        {"more rows in the data than the header", png_file(k, w, h, false, zlib_stream(random_rows(k, w, h + 3, false, random)))},
    };
    for (const auto& c : cases) expect_as_reference(c.file, kind_name(k, w, h, false) + ", " + c.name);
  }
}

}  // namespace
}  // namespace picture
