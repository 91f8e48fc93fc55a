/*
 * Checks loading pictures into an Image, from a path through load_picture_file and from memory
 * through decode_picture. Inputs are written with stb_image_write or built from the picture_bytes
 * helpers, in a ScratchFolder. The cases check pixel-exact PNG and BMP, grey expansion, JPEG and
 * top-down BMP orientation, and refusals that give a reason and leave the target image as it was.
 * Truncated and bit-flipped files must either decode to a consistent image or fail with a reason.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "files.h"
#include "picture_bytes.h"
#include "raster/picture.h"
#include "scratch_folder.h"

namespace display {
namespace {

using namespace picture_bytes;
using support::ScratchFolder;

void write_bytes(const std::string& path, const Bytes& bytes) {
  support::write_file(path, std::string(bytes.begin(), bytes.end()));
}

Bytes bytes_of(const std::string& path) {
  const std::string text = support::read_file(path);
  return Bytes(text.begin(), text.end());
}

// RGBA bytes whose colours name their coordinates, with an alpha per row.
Bytes coordinate_rgba(int w, int h) {
  // Pixel (2, 1) gets red 32, green 16, blue 3 and alpha 215. Bytes wrap modulo 256, so the values
  // stay distinct only at the small sizes the exact-pixel cases use.
  Bytes rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rgba.insert(rgba.end(), {uint8_t(x * 16), uint8_t(y * 16), uint8_t(x + y), uint8_t(255 - y * 40)});
  return rgba;
}

uint32_t coordinate_pixel(int x, int y, bool with_alpha) {
  // Three-channel files carry no alpha, so they are expected to load as opaque.
  const uint32_t a = with_alpha ? uint32_t(255 - y * 40) : 255;
  return a << 24 | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | uint32_t(x + y);
}

TEST(Picture, LosslessFormatsLoadPixelExactTopRowFirst) {
  ScratchFolder dir;
  const int w = 5, h = 4;
  const Bytes rgba = coordinate_rgba(w, h);
  Bytes rgb;
  // Keeps the first three bytes of each pixel for the three-channel files.
  for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  const std::string png4 = dir.file("rgba.png"), png3 = dir.file("rgb.png"), bmp4 = dir.file("rgba.bmp"),
                    bmp3 = dir.file("rgb.bmp");
  ASSERT_TRUE(stbi_write_png(png4.c_str(), w, h, 4, rgba.data(), w * 4));
  ASSERT_TRUE(stbi_write_png(png3.c_str(), w, h, 3, rgb.data(), w * 3));
  ASSERT_TRUE(stbi_write_bmp(bmp4.c_str(), w, h, 4, rgba.data()));
  ASSERT_TRUE(stbi_write_bmp(bmp3.c_str(), w, h, 3, rgb.data()));
  // Each file is paired with whether its alpha survives loading.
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

TEST(Picture, GreyPngBecomesOpaqueGrey) {
  ScratchFolder dir;
  const Bytes grey = {0, 100, 200, 255};
  const std::string path = dir.file("grey.png");
  ASSERT_TRUE(stbi_write_png(path.c_str(), 2, 2, 1, grey.data(), 2));
  Image img;
  std::string reason;
  ASSERT_TRUE(load_picture_file(path, img, reason)) << reason;
  // The single grey channel fills red, green and blue, with 100 becoming 0x64 and 200 becoming
  // 0xC8, and alpha 0xFF.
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
  // Samples sit well inside each half, away from row 8 where the halves meet. Red at the top means
  // the rows were not flipped.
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
  // Alpha is masked off, so only placement is checked. With the rows not flipped, the first stored
  // pixel lands at (0, 0) and the last at (1, 1).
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
  // Each case gives a substring the reason must contain, and several different refusals share one.
  // The pixel-budget cases expect "over the limit", while the others expect the same text as plain
  // non-picture input. 0x7FFFFFFF by 0x7FFFFFFF is a pixel count no 32-bit product can hold.
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, "not a PNG"},
      {"gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}, "not a PNG"},
      {"half png", half_png, "cannot be decoded"},
      {"png over the pixel budget", png(10000, 10000), "over the limit"},
      {"png over the decoder's own limit", png(30000, 30000), "not a PNG"},
      {"png over the side limit", png(100000, 10), "not a PNG"},
      {"png of 2^31 - 1 columns", png(0x7FFFFFFF, 0x7FFFFFFF), "not a PNG"},
      {"png of no pixels", png(0, 5), "not a PNG"},
      {"bmp over the pixel budget", bmp_header(30000, 30000, 32), "over the limit"},
      {"bmp top-down over the budget", bmp_header(30000, -30000, 32), "over the limit"},
      {"bmp of negative width", bmp_header(-5, 5, 32), "impossible size"},
      {"jpeg over the pixel budget", jpeg_frame(30000, 30000), "over the limit"},
      {"jpeg over the side limit", jpeg_frame(65000, 65000), "not a PNG"},
      // 510 symbols in one table: the decoder would write past its arrays.
      {"jpeg huffman table overflow",
       Bytes{0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 0xFF, 0xD9},
       "Huffman"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file(std::string("bad_") + c.name);
    write_bytes(path, c.bytes);
    // A 1 x 1 image with a known pixel shows whether a failed load leaves both size and pixels as
    // they were.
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
    // The reason must quote the path it was given: a missing file, the folder itself, or a name
    // with a NUL inside.
    EXPECT_NE(reason.find(path), std::string::npos) << reason;
  }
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
    // Lengths are every value from 1 to 64, then every second one up to 128, then every third, so
    // small files are cut at nearly every byte.
    for (size_t n = 1; n < good.size(); n += 1 + n / 64) mutants.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(n));
    // Positions step by 1 + i / 128, and each chosen byte is flipped three ways: all bits, the top
    // bit and the low bit.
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
        // A successful decode must be non-empty and hold exactly w * h pixels.
        ASSERT_EQ(img.px.size(), size_t(img.w) * size_t(img.h));
      } else {
        ASSERT_FALSE(reason.empty());
      }
    }
    // At least one mutant must fail, so the corruptions do reach the decoder's checks.
    EXPECT_LT(loaded, int(mutants.size())) << path;
  }
}

}  // namespace
}  // namespace display
