#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>
#include <turbojpeg.h>
#include <unistd.h>
#include <zlib.h>

#include "tests/support/deflated_png.h"
#include "tests/support/files.h"
#include "tests/support/picture_bytes.h"
#include "frontend/picture/picture.h"
#include "tests/support/scratch_folder.h"

namespace picture {
namespace {

using namespace picture_bytes;
using support::ScratchFolder;
using raster::Image;

void write_bytes(const std::string& path, const Bytes& bytes) {
  support::write_file(path, std::string(bytes.begin(), bytes.end()));
}

Bytes bytes_of(const std::string& path) {
  const std::string text = support::read_file(path);
  return Bytes(text.begin(), text.end());
}

// RGBA bytes whose colours name their coordinates, with an alpha per row.
Bytes coordinate_rgba(int w, int h) {
  Bytes rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rgba.insert(rgba.end(), {uint8_t(x * 16), uint8_t(y * 16), uint8_t(x + y), uint8_t(255 - y * 40)});
  return rgba;
}

uint32_t coordinate_pixel(int x, int y, bool with_alpha) {
  const uint32_t a = with_alpha ? uint32_t(255 - y * 40) : 255;
  return a << 24 | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | uint32_t(x + y);
}

TEST(Picture, LosslessFormatsLoadPixelExactTopRowFirst) {
  ScratchFolder dir;
  const int w = 5, h = 4;
  const Bytes rgba = coordinate_rgba(w, h);
  Bytes rgb;
  for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  const std::string png4 = dir.file("rgba.png"), png3 = dir.file("rgb.png"), bmp4 = dir.file("rgba.bmp"),
                    bmp3 = dir.file("rgb.bmp");
  ASSERT_TRUE(stbi_write_png(png4.c_str(), w, h, 4, rgba.data(), w * 4));
  ASSERT_TRUE(stbi_write_png(png3.c_str(), w, h, 3, rgb.data(), w * 3));
  ASSERT_TRUE(stbi_write_bmp(bmp4.c_str(), w, h, 4, rgba.data()));
  ASSERT_TRUE(stbi_write_bmp(bmp3.c_str(), w, h, 3, rgb.data()));
  const std::pair<std::string, bool> cases[] = {{png4, true}, {png3, false}, {bmp4, true}, {bmp3, false}};
  for (const auto& [path, with_alpha] : cases) {
    Image img;
    std::string reason;
    ASSERT_TRUE(load_picture_file(path, img, reason)) << path << ": " << reason;
    ASSERT_EQ(img.w, w);
    ASSERT_EQ(img.h, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(img.at(x, y), coordinate_pixel(x, y, with_alpha)) << path << " " << x << "," << y;
  }
}

TEST(Picture, GreyAndAlphaPngKeepsItsAlpha) {
  ScratchFolder dir;
  const Bytes grey_alpha = {0, 255, 100, 0, 200, 128, 255, 7};
  const std::string path = dir.file("grey_alpha.png");
  ASSERT_TRUE(stbi_write_png(path.c_str(), 2, 2, 2, grey_alpha.data(), 4));
  Image img;
  std::string reason;
  ASSERT_TRUE(load_picture_file(path, img, reason)) << reason;
  EXPECT_EQ(img.px, (std::vector<uint32_t>{0xFF000000, 0x00646464, 0x80C8C8C8, 0x07FFFFFF}));
}

TEST(Picture, GreyPngBecomesOpaqueGrey) {
  ScratchFolder dir;
  const Bytes grey = {0, 100, 200, 255};
  const std::string path = dir.file("grey.png");
  ASSERT_TRUE(stbi_write_png(path.c_str(), 2, 2, 1, grey.data(), 2));
  Image img;
  std::string reason;
  ASSERT_TRUE(load_picture_file(path, img, reason)) << reason;
  EXPECT_EQ(img.px, (std::vector<uint32_t>{0xFF000000, 0xFF646464, 0xFFC8C8C8, 0xFFFFFFFF}));
}

// JPEG is lossy: flat halves keep their colours closely, and the red half
// stays on top.
TEST(Picture, JpegLoadsUpright) {
  ScratchFolder dir;
  const int w = 16, h = 16;
  Bytes rgb;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t red = y < 8 ? 220 : 30, blue = y < 8 ? 30 : 220;
      rgb.insert(rgb.end(), {red, 30, blue});
    }
  const std::string path = dir.file("halves.jpg");
  ASSERT_TRUE(stbi_write_jpg(path.c_str(), w, h, 3, rgb.data(), 100));
  Image img;
  std::string reason;
  ASSERT_TRUE(load_picture_file(path, img, reason)) << reason;
  ASSERT_EQ(img.w, w);
  ASSERT_EQ(img.h, h);
  auto near = [](uint32_t p, int r, int g, int b) {
    return p >> 24 == 255 && std::abs(int(p >> 16 & 255) - r) <= 8 && std::abs(int(p >> 8 & 255) - g) <= 8 &&
           std::abs(int(p & 255) - b) <= 8;
  };
  EXPECT_TRUE(near(img.at(3, 2), 220, 30, 30)) << std::hex << img.at(3, 2);
  EXPECT_TRUE(near(img.at(12, 13), 30, 30, 220)) << std::hex << img.at(12, 13);
}

// Most BMP files store the bottom row first; a negative height means the top
// row comes first, and both must come out upright.
TEST(Picture, TopDownBmpLoadsUpright) {
  Bytes bmp = bmp_header(2, -2, 32);
  const uint32_t bgra[] = {0x80010203, 0xFF040506, 0x7F070809, 0x000A0B0C};  // rows top to bottom
  for (uint32_t p : bgra) put_le32(bmp, p);
  Image img;
  std::string reason;
  ASSERT_TRUE(decode_picture(bmp.data(), bmp.size(), img, reason)) << reason;
  ASSERT_EQ(img.w, 2);
  ASSERT_EQ(img.h, 2);
  EXPECT_EQ(img.at(0, 0) & 0x00FFFFFF, 0x010203u);
  EXPECT_EQ(img.at(1, 1) & 0x00FFFFFF, 0x0A0B0Cu);
}

TEST(Picture, RefusesBadFilesWithAReasonAndKeepsTheImage) {
  ScratchFolder dir;
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason_has;
  };
  const std::string good_png = dir.file("good.png");
  const Bytes rgba = coordinate_rgba(4, 4);
  ASSERT_TRUE(stbi_write_png(good_png.c_str(), 4, 4, 4, rgba.data(), 16));
  Bytes half_png = bytes_of(good_png);
  half_png.resize(half_png.size() / 2);
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, "not a PNG"},
      {"gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}, "not a PNG"},
      {"half png", half_png, "cannot be decoded"},
      {"bmp over the decoder's pixel limit", bmp_header(30000, 30000, 32), "more than the decoder's"},
      // 510 symbols in one table: the decoder would write past its arrays.
      {"jpeg huffman table overflow",
       Bytes{0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 0xFF, 0xD9},
       "Huffman"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file(std::string("bad_") + c.name);
    write_bytes(path, c.bytes);
    Image img(1, 1);
    img.px[0] = 0x12345678;
    std::string reason;
    EXPECT_FALSE(load_picture_file(path, img, reason)) << c.name;
    EXPECT_NE(reason.find(c.reason_has), std::string::npos) << c.name << ": " << reason;
    EXPECT_EQ(img.w, 1);
    EXPECT_EQ(img.px, std::vector<uint32_t>{0x12345678}) << c.name;
  }
  // A NUL byte would cut the name short, leaving the good picture's name.
  for (const std::string& path : {dir.file("missing.png"), dir.path, good_png + '\0' + ".png"}) {
    Image img;
    std::string reason;
    EXPECT_FALSE(load_picture_file(path, img, reason)) << path;
    EXPECT_NE(reason.find(path), std::string::npos) << reason;
  }
}

Bytes zlib_stream(const Bytes& data) {
  Bytes out(compressBound(uLong(data.size())));
  uLongf size = uLongf(out.size());
  compress2(out.data(), &size, data.data(), uLong(data.size()), 9);
  out.resize(size);
  return out;
}

// An interlaced 16-bit RGBA PNG of one colour: its seven passes' rows inflate
// to more than the rows of the same picture without interlacing.
Bytes interlaced_rgba16_png(uint32_t w, uint32_t h, const Bytes& pixel) {
  struct Pass {
    uint32_t x0, y0, dx, dy;
  };
  const Pass passes[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  Bytes rows;
  for (const Pass& p : passes) {
    const uint32_t pw = (w - p.x0 + p.dx - 1) / p.dx, ph = (h - p.y0 + p.dy - 1) / p.dy;
    if (pw == 0) continue;
    for (uint32_t y = 0; y < ph; ++y) {
      rows.push_back(0);
      for (uint32_t x = 0; x < pw; ++x) rows.insert(rows.end(), pixel.begin(), pixel.end());
    }
  }
  return png(w, h, zlib_stream(rows), 16, 6, true);
}

// The rows of a picture whose colours name their coordinates (red x, green y,
// blue 0x40), or the grey (x + y) mod 256.
void coordinate_rgb_row(uint32_t y, std::vector<uint8_t>& samples) {
  for (size_t x = 0; x < samples.size() / 3; ++x) {
    samples[3 * x] = uint8_t(x);
    samples[3 * x + 1] = uint8_t(y);
    samples[3 * x + 2] = 0x40;
  }
}
uint32_t coordinate_rgb(uint32_t x, uint32_t y) { return 0xFF000040u | (x & 255) << 16 | (y & 255) << 8; }

void diagonal_grey_row(uint32_t y, std::vector<uint8_t>& samples) {
  for (size_t x = 0; x < samples.size(); ++x) samples[x] = uint8_t(x + y);
}
uint32_t diagonal_grey(uint32_t x, uint32_t y) { return 0xFF000000u | 0x010101u * ((x + y) & 255); }

constexpr uint64_t mib = uint64_t(1) << 20;

// A JPEG frame header of w x h pixels followed by `data` bytes standing for
// its entropy-coded data, enough to pass for the size.
Bytes jpeg_with_data(uint16_t w, uint16_t h, size_t data) {
  Bytes b = jpeg_frame(w, h);
  b.insert(b.end() - 2, data, 0);
  return b;
}

// Pictures past the old limits of 64 Mpixels and 32,768 pixels a side load
// whenever the decoder can represent them and memory holds them.
TEST(Picture, LargePicturesLoadPixelExact) {
  struct Case {
    const char* name;
    uint32_t w, h;
    Bytes bytes;
    std::function<uint32_t(uint32_t x, uint32_t y)> pixel;
  };
  const Case cases[] = {
      {"40000 x 300 panorama", 40000, 300, deflated_png(40000, 300, 2, coordinate_rgb_row), coordinate_rgb},
      {"9000 x 8000 grey", 9000, 8000, deflated_png(9000, 8000, 0, diagonal_grey_row), diagonal_grey},
      {"512 x 512 interlaced 16-bit RGBA", 512, 512,
       interlaced_rgba16_png(512, 512, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF}),
       [](uint32_t, uint32_t) { return 0xFF12569Au; }},
  };
  for (const Case& c : cases) {
    Image img;
    std::string reason;
    ASSERT_TRUE(decode_picture(c.bytes.data(), c.bytes.size(), img, reason, 1024 * mib)) << c.name << ": " << reason;
    ASSERT_EQ(img.w, int(c.w)) << c.name;
    ASSERT_EQ(img.h, int(c.h)) << c.name;
    int wrong = 0;
    for (uint32_t y : {0u, 1u, c.h / 2, c.h - 1})
      for (uint32_t x = 0; x < c.w; ++x) wrong += img.at(int(x), int(y)) != c.pixel(x, y);
    for (uint32_t x : {0u, 255u, 256u, c.w / 2, c.w - 1})
      for (uint32_t y = 0; y < c.h; ++y) wrong += img.at(int(x), int(y)) != c.pixel(x, y);
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

// The PNG kinds whose pixels a decoder could change: palette indices with
// their tRNS alpha, a gAMA chunk that must not bend the samples, and 16-bit
// samples that keep their high byte instead of being rounded.
TEST(Picture, PngKindsLoadPixelExact) {
  const auto file = [](uint8_t depth, uint8_t colour_type, const std::vector<std::pair<const char*, Bytes>>& chunks,
                       const Bytes& rows, uint32_t w, uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    put_be32(ihdr, w);
    put_be32(ihdr, h);
    ihdr.insert(ihdr.end(), {depth, colour_type, 0, 0, 0});
    png_chunk(b, "IHDR", ihdr);
    for (const auto& [type, data] : chunks) png_chunk(b, type, data);
    png_chunk(b, "IDAT", zlib_stream(rows));
    png_chunk(b, "IEND", {});
    return b;
  };
  struct Case {
    const char* name;
    Bytes bytes;
    std::vector<uint32_t> pixels;
  };
  const Case cases[] = {
      {"palette with tRNS",
       file(8, 3, {{"PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90}}, {"tRNS", {255, 128}}}, {0, 0, 1, 0, 2, 0}, 2, 2),
       {0xFF0A141E, 0x8028323C, 0xFF46505A, 0xFF0A141E}},
      {"RGB with a gAMA of 1.0", file(8, 2, {{"gAMA", {0, 1, 0x86, 0xA0}}}, {0, 100, 150, 200}, 1, 1), {0xFF6496C8}},
      {"16-bit grey", file(16, 0, {}, {0, 0x12, 0xFF, 0xAB, 0x80}, 2, 1), {0xFF121212, 0xFFABABAB}},
      {"16-bit RGBA", file(16, 6, {}, {0, 0x12, 0xFF, 0x34, 0x80, 0x56, 0x7F, 0x9A, 0xBC}, 1, 1), {0x9A123456}},
  };
  for (const Case& c : cases) {
    Image img;
    std::string reason;
    ASSERT_TRUE(decode_picture(c.bytes.data(), c.bytes.size(), img, reason)) << c.name << ": " << reason;
    EXPECT_EQ(img.px, c.pixels) << c.name;
  }
}

// The JPEG kinds, each made by libjpeg-turbo from four flat quadrants. JPEG
// is lossy and decoders round differently, so each quadrant's middle must
// come within 8 levels a channel of the colour it was made from.
TEST(Picture, JpegKindsLoadWithinEightLevels) {
  constexpr int side = 32;
  const uint8_t colours[4][3] = {{220, 30, 30}, {30, 200, 40}, {30, 30, 220}, {128, 128, 128}};
  struct Case {
    const char* name;
    int subsampling, flags;
    bool grey, cmyk;
  };
  const Case cases[] = {
      {"baseline 4:2:0", TJSAMP_420, 0, false, false},
      {"4:4:4", TJSAMP_444, 0, false, false},
      {"progressive", TJSAMP_420, TJFLAG_PROGRESSIVE, false, false},
      {"grey", TJSAMP_GRAY, 0, true, false},
      {"CMYK", TJSAMP_444, 0, false, true},
  };
  for (const Case& c : cases) {
    // Adobe's CMYK stores inverted inks: a colour is ink x black / 255, so
    // black 255 and inks equal to the colour give the colour itself.
    const int channels = c.grey ? 1 : c.cmyk ? 4 : 3;
    Bytes px;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const uint8_t* rgb = colours[(y >= side / 2) * 2 + (x >= side / 2)];
        if (c.grey) px.push_back(rgb[0]);
        else px.insert(px.end(), rgb, rgb + 3);
        if (c.cmyk) px.push_back(255);
      }
    tjhandle tj = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int format = c.grey ? TJPF_GRAY : c.cmyk ? TJPF_CMYK : TJPF_RGB;
    ASSERT_EQ(tjCompress2(tj, px.data(), side, side * channels, side, format, &jpeg, &size, c.subsampling, 95,
                          c.flags), 0) << c.name << ": " << tjGetErrorStr2(tj);
    Image img;
    std::string reason;
    const bool loaded = decode_picture(jpeg, size, img, reason);
    tjFree(jpeg);
    tjDestroy(tj);
    ASSERT_TRUE(loaded) << c.name << ": " << reason;
    ASSERT_EQ(img.w, side);
    ASSERT_EQ(img.h, side);
    for (int q = 0; q < 4; ++q) {
      const uint32_t p = img.at(q % 2 * side / 2 + side / 4, q / 2 * side / 2 + side / 4);
      const uint8_t* rgb = colours[q];
      for (int ch = 0; ch < 3; ++ch) {
        const int want = c.grey ? rgb[0] : rgb[ch];
        EXPECT_NEAR(int(p >> (16 - 8 * ch) & 255), want, 8) << c.name << ", quadrant " << q << ", channel " << ch;
      }
      EXPECT_EQ(p >> 24, 255u) << c.name;
    }
  }
}

// libjpeg-turbo decodes a JPEG straight into the image, which its memory
// check counts once; a progressive file keeps every coefficient until its
// last scan, and a CMYK one is decoded into a buffer of its own first. With
// 17 MiB available, a 2000 x 2000 picture of 16,000,000 bytes loads as a
// baseline file and is refused as the others.
TEST(Picture, JpegMemoryAsLibjpegTurboAllocates) {
  constexpr int side = 2000;
  struct Case {
    const char* name;
    int subsampling, flags;
    bool cmyk;
    std::string reason;  // "" when it loads
  };
  const Case cases[] = {
      {"baseline 4:4:4", TJSAMP_444, 0, false, ""},
      {"progressive 4:2:0", TJSAMP_420, TJFLAG_PROGRESSIVE, false,
       "2000 x 2000 needs 28 MiB, more than the 17 MiB available"},
      {"CMYK", TJSAMP_444, 0, true, "2000 x 2000 needs 32 MiB, more than the 17 MiB available"},
  };
  for (const Case& c : cases) {
    const Bytes px(size_t(side) * side * (c.cmyk ? 4 : 3), 200);
    tjhandle tj = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    ASSERT_EQ(tjCompress2(tj, px.data(), side, 0, side, c.cmyk ? TJPF_CMYK : TJPF_RGB, &jpeg, &size, c.subsampling,
                          90, c.flags),
              0)
        << c.name << ": " << tjGetErrorStr2(tj);
    Image img;
    std::string reason;
    const bool loaded = decode_picture(jpeg, size, img, reason, 17 * mib);
    tjFree(jpeg);
    tjDestroy(tj);
    EXPECT_EQ(loaded, c.reason.empty()) << c.name << ": " << reason;
    EXPECT_EQ(reason, c.reason) << c.name;
    if (loaded) {
      EXPECT_EQ(img.w, side) << c.name;
    }
  }
}

// Each refusal names its true cause, never "unknown type" for a file of a
// known type, and leaves the image as it was.
TEST(Picture, RefusalsNameTheirTrueCause) {
  struct Case {
    const char* name;
    Bytes bytes;
    uint64_t memory_available;
    std::string reason;
  };
  // A picture of 12 Mpixels: libspng decodes it straight into the image of
  // 48,000,000 bytes, a row of 12,001 bytes and the one before it beside,
  // with 8 MiB for its text and profile chunks and a mebibyte for small
  // blocks: 55 MiB rounded up.
  const Bytes photo = deflated_png(4000, 3000, 2, coordinate_rgb_row);
  // A 1 x 1 picture whose data inflates to 16 MB, and one whose text chunk does.
  const Bytes bomb_data = zlib_stream(Bytes(16 << 20, 0));
  Bytes text_bomb = png(1, 1, zlib_stream(Bytes{0, 1, 2, 3}));
  Bytes text = {'k', 0, 0};
  text.insert(text.end(), bomb_data.begin(), bomb_data.end());
  Bytes text_chunk;
  png_chunk(text_chunk, "zTXt", text);
  text_bomb.insert(text_bomb.begin() + 33, text_chunk.begin(), text_chunk.end());  // after IHDR
  Bytes unknown_bmp = bmp_header(2, 2, 24);
  unknown_bmp[14] = 64;  // a header size the decoder does not read

  const uint64_t plenty = 1024 * mib;
  const Case cases[] = {
      // The decoder's bounds.
      {"a side over 2^24", png(16777217, 10), plenty, "16777217 x 10 is wider than the decoder's 16777216-pixel limit"},
      {"a height over 2^24", png(10, 16777217), plenty, "10 x 16777217 is taller than the decoder's 16777216-pixel limit"},
      {"png of 2^31 - 1 a side", png(0x7FFFFFFF, 0x7FFFFFFF), plenty,
       "2147483647 x 2147483647 is wider than the decoder's 16777216-pixel limit"},
      {"bmp top-down of the most negative height", bmp_header(1, INT32_MIN, 24), plenty,
       "1 x 2147483648 is taller than the decoder's 16777216-pixel limit"},
      {"bmp over INT_MAX bytes of four channels", bmp_header(30000, 30000, 32), plenty,
       "30000 x 30000 is 900000000 pixels, more than the decoder's 536870911-pixel limit for this BMP"},
      {"bmp top-down over INT_MAX bytes", bmp_header(30000, -30000, 32), plenty,
       "30000 x 30000 is 900000000 pixels, more than the decoder's 536870911-pixel limit for this BMP"},
      {"jpeg wider than libjpeg-turbo takes, over INT_MAX bytes of four channels", jpeg_frame(65535, 8193), plenty,
       "65535 x 8193 is 536928255 pixels, more than the decoder's 536870911-pixel limit for this JPEG"},
      {"jpeg of the largest sides", jpeg_frame(65535, 65535), plenty,
       "65535 x 65535 is 4294836225 pixels, more than the decoder's 536870911-pixel limit for this JPEG"},
      // Sizes no picture has.
      {"png of no columns", png(0, 5), plenty, "declares an impossible size of 0 x 5 pixels"},
      {"bmp of negative width", bmp_header(-5, 5, 32), plenty, "declares an impossible size of -5 x 5 pixels"},
      // Headers that promise more pixels than their data can hold.
      {"png with no pixel data", png(10000, 10000), plenty,
       "holds 0 bytes of pixel data, too few for 10000 x 10000 pixels (at least 290708)"},
      {"jpeg with no scan", jpeg_frame(8193, 8192), plenty,
       "holds 0 bytes of pixel data, too few for 8193 x 8192 pixels (at least 131200)"},
      {"bmp cut short", bmp_header(100, 100, 24), plenty,
       "holds 0 bytes of pixel data, too few for 100 x 100 pixels (at least 30000)"},
      {"bmp of a bit count the decoder reads as 32", bmp_header(13, 9568279, 41), plenty,
       "holds 0 bytes of pixel data, too few for 13 x 9568279 pixels (at least 497550508)"},
      // Memory, as the platform says it is available.
      {"more than the memory available", photo, 32 * mib, "4000 x 3000 needs 56 MiB, more than the 32 MiB available"},
      // libspng and libjpeg-turbo have no bound of their own on a picture's
      // pixels: only memory limits them.
      {"png of 900 Mpixels", png(30000, 30000, Bytes(3 << 20, 0)), plenty,
       "30000 x 30000 needs 3,447 MiB, more than the 1,024 MiB available"},
      {"jpeg of 900 Mpixels", jpeg_with_data(30000, 30000, 2 << 20), plenty,
       "30000 x 30000 needs 3,438 MiB, more than the 1,024 MiB available"},
      // The bound on what a PNG's text and profile chunks may inflate to.
      {"1 x 1 png with a text chunk inflating to 16 MB", text_bomb, plenty,
       "cannot be decoded (reached chunk/cache limits)"},
      // Not a picture the decoder reads.
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, plenty, "not a PNG, JPEG or BMP picture"},
      {"bmp of an unknown kind", unknown_bmp, plenty, "a BMP with a header of 64 bytes, a kind the decoder does not read"},
  };
  for (const Case& c : cases) {
    Image img(1, 1);
    img.px[0] = 0x12345678;
    std::string reason;
    EXPECT_FALSE(decode_picture(c.bytes.data(), c.bytes.size(), img, reason, c.memory_available)) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
    EXPECT_EQ(img.px, std::vector<uint32_t>{0x12345678}) << c.name;
  }
  // The same picture loads once the memory is there.
  Image img;
  std::string reason;
  EXPECT_TRUE(decode_picture(photo.data(), photo.size(), img, reason, 56 * mib)) << reason;
  // Pixel data that would inflate past the declared pixels is read no further
  // than they need.
  const Bytes pixel_bomb = png(1, 1, bomb_data);
  ASSERT_TRUE(decode_picture(pixel_bomb.data(), pixel_bomb.size(), img, reason)) << reason;
  EXPECT_EQ(img.px, std::vector<uint32_t>{0xFF000000});
}

// Reading a file takes memory too: a file larger than the memory available is
// refused before it is read.
TEST(Picture, FileLargerThanTheMemoryAvailableIsNotRead) {
  ScratchFolder dir;
  const std::string path = dir.file("large.bmp");
  Bytes bmp = bmp_header(1000, 1000, 24);
  bmp.resize(bmp.size() + 3000000, 0x80);
  write_bytes(path, bmp);
  Image img;
  std::string reason;
  EXPECT_FALSE(load_picture_file(path, img, reason, 2 * mib));
  EXPECT_EQ(reason, path + ": reading it needs 3 MiB, more than the 2 MiB available");
  EXPECT_TRUE(load_picture_file(path, img, reason, 32 * mib)) << reason;
}

// Every truncation and many single-byte corruptions of small valid files,
// decoded from memory:
// each either loads as a sane picture or fails with a reason; none crashes.
TEST(Picture, CorruptFilesNeverCrash) {
  ScratchFolder dir;
  const int w = 16, h = 16;
  const Bytes rgba = coordinate_rgba(w, h);
  const std::string png = dir.file("corpus.png"), jpg = dir.file("corpus.jpg"), bmp = dir.file("corpus.bmp");
  ASSERT_TRUE(stbi_write_png(png.c_str(), w, h, 4, rgba.data(), w * 4));
  ASSERT_TRUE(stbi_write_jpg(jpg.c_str(), w, h, 4, rgba.data(), 90));
  ASSERT_TRUE(stbi_write_bmp(bmp.c_str(), w, h, 4, rgba.data()));
  for (const std::string& path : {png, jpg, bmp}) {
    const Bytes good = bytes_of(path);
    std::vector<Bytes> mutants;
    for (size_t n = 1; n < good.size(); n += 1 + n / 64) mutants.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(n));
    for (size_t i = 0; i < good.size(); i += 1 + i / 128) {
      for (unsigned char flip : {0xFF, 0x80, 0x01}) {
        Bytes b = good;
        b[i] ^= flip;
        mutants.push_back(std::move(b));
      }
    }
    int loaded = 0;
    for (const Bytes& b : mutants) {
      Image img;
      std::string reason;
      if (decode_picture(b.data(), b.size(), img, reason)) {
        ++loaded;
        ASSERT_GT(img.w, 0);
        ASSERT_GT(img.h, 0);
        ASSERT_EQ(img.px.size(), size_t(img.w) * size_t(img.h));
      } else {
        ASSERT_FALSE(reason.empty());
      }
    }
    EXPECT_LT(loaded, int(mutants.size())) << path;
  }
}

}  // namespace
}  // namespace picture
