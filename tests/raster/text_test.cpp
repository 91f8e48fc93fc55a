/*
 * Checks raster text drawing. char_width and row_height give the cell size for the built-in font
 * (nullptr) or for a Font from load_font, and print_text draws a string as fixed-width cells under
 * a TextStyle of font, foreground and background. Fonts come from TEST_FONT at several sizes. Most
 * cases measure the bounding box of changed pixels with changed_box, checking cell layout,
 * clipping, blending, baseline and control bytes, and the last case checks which sizes and byte
 * strings load_font refuses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "frontend/raster/raster.h"
#include "frontend/raster/text.h"

namespace raster {
namespace {

std::vector<unsigned char> font_file(const std::string& path) {
  const std::string bytes = support::read_file(path);
  return {bytes.begin(), bytes.end()};
}

std::unique_ptr<Font> test_font(int size) {
  std::string reason;
  auto font = load_font(font_file(TEST_FONT), TEST_FONT, size, reason);
  // EXPECT rather than ASSERT records the failure and still returns the null pointer; callers then
  // ASSERT on it.
  EXPECT_TRUE(font) << reason;
  return font;
}

struct Box {
  int x1, y1, x2, y2;  // inclusive; x2 == -1 when nothing changed
};

Box changed_box(const Image& img, uint32_t background) {
  // The box starts inverted, so the first changed pixel sets all four sides; when nothing changes,
  // x2 stays -1.
  Box b{img.w, img.h, -1, -1};
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (img.at(x, y) != background) {
        b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y);
        b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
      }
  return b;
}

TEST(Text, CellSizes) {
  // nullptr selects the built-in font with its fixed 8 x 16 cell.
  EXPECT_EQ(char_width(nullptr), 8);
  EXPECT_EQ(row_height(nullptr), 16);
  auto font = test_font(32);
  ASSERT_TRUE(font);
  // DejaVu Sans Mono advances 1233 of 2048 units: 19.3 pixels at 32.
  EXPECT_EQ(char_width(font.get()), 19);
  // The row height is exactly the requested pixel size, while the fractional advance comes out as
  // 19.
  EXPECT_EQ(row_height(font.get()), 32);
}

// With an opaque background the text's box is exactly its cells, clipped.
TEST(Text, BoxOfCellsAtThePixelGivenForBothFonts) {
  auto font = test_font(20);
  ASSERT_TRUE(font);
  struct Case {
    const char* what;
    const Font* font;
    int x, y;
    std::string text;
  };
  const Case cases[] = {
      {"built-in at the origin", nullptr, 0, 0, "W"},
      {"built-in, three cells", nullptr, 5, 7, "a W"},
      {"built-in off the top-left", nullptr, -3, -4, "Wg"},
      {"built-in off the bottom-right", nullptr, 45, 30, "Wg"},
      {"loaded at the origin", font.get(), 0, 0, "W"},
      {"loaded, three cells", font.get(), 5, 7, "a W"},
      {"loaded off the top-left", font.get(), -3, -4, "Wg"},
      {"loaded off the bottom-right", font.get(), 45, 30, "Wg"},
  };
  for (const Case& c : cases) {
    Image img(50, 40);
    // The opaque black background differs from the zeroed image, so every cell pixel counts as
    // changed and the box equals the cells.
    print_text(img, c.x, c.y, c.text, {c.font, 0xFFFFFFFF, 0xFF000000});
    const int w = char_width(c.font) * int(c.text.size()), h = row_height(c.font);
    const Box b = changed_box(img, 0);
    EXPECT_EQ(b.x1, std::max(c.x, 0)) << c.what;
    EXPECT_EQ(b.y1, std::max(c.y, 0)) << c.what;
    // Example: the built-in font at x = 45 with "Wg" spans columns 45 to 60, clipped to 49, and
    // rows 30 to 45, clipped to 39.
    EXPECT_EQ(b.x2, std::min(c.x + w - 1, img.w - 1)) << c.what;
    EXPECT_EQ(b.y2, std::min(c.y + h - 1, img.h - 1)) << c.what;
    // Every pixel of the box is drawn: opaque, grey from black to white.
    for (int y = b.y1; y <= b.y2; ++y)
      for (int x = b.x1; x <= b.x2; ++x) {
        const uint32_t p = img.at(x, y);
        ASSERT_EQ(p >> 24, 0xFFu) << c.what << " at " << x << "," << y;
        ASSERT_TRUE((p & 0xFF) == (p >> 8 & 0xFF) && (p & 0xFF) == (p >> 16 & 0xFF)) << c.what;
      }
  }
}

// Each character starts one "W" width after the one before: printing a
// string equals printing its characters one by one at those positions.
TEST(Text, EveryCharacterAdvancesByTheWidthOfW) {
  auto font = test_font(24);
  ASSERT_TRUE(font);
  for (const Font* f : {static_cast<const Font*>(nullptr), static_cast<const Font*>(font.get())}) {
    const std::string text = "iW.m|";
    Image whole(200, 30), pieces(200, 30);
    const TextStyle style{f, 0xFFFFFFFF, 0};
    print_text(whole, 3, 2, text, style);
    for (size_t i = 0; i < text.size(); ++i)
      print_text(pieces, 3 + int(i) * char_width(f), 2, text.substr(i, 1), style);
    EXPECT_EQ(whole.px, pieces.px) << (f ? "loaded" : "built-in");
    // Something must be drawn, so the equality is not between two blank images.
    EXPECT_NE(changed_box(whole, 0).x2, -1);
  }
}

TEST(Text, TransparentBackgroundDrawsNoBox) {
  auto font = test_font(16);
  ASSERT_TRUE(font);
  for (const Font* f : {static_cast<const Font*>(nullptr), static_cast<const Font*>(font.get())}) {
    Image img(40, 20);
    for (uint32_t& p : img.px) p = 0xFF336699;
    const TextStyle style{f, 0xFFFFFFFF, 0x00000000};
    print_text(img, 2, 2, "  ", style);
    EXPECT_EQ(changed_box(img, 0xFF336699).x2, -1) << "spaces draw nothing";
    print_text(img, 2, 2, "l", style);
    const Box b = changed_box(img, 0xFF336699);
    // With an alpha-0 background, spaces draw nothing, and the narrow "l" lies strictly inside its
    // cell horizontally, so only glyph pixels are drawn.
    EXPECT_GT(b.x1, 2) << "the glyph, not its cell";
    EXPECT_LT(b.x2, 2 + char_width(f) - 1);
    EXPECT_GE(b.y1, 2);
    EXPECT_LE(b.y2, 2 + row_height(f) - 1);
  }
}

// A built-in pixel is either the foreground or the background, each blended
// once; both translucent here, so a mix or a double blend would show.
TEST(Text, BuiltInPixelsAreForegroundOrBackground) {
  Image img(8, 16);
  for (uint32_t& p : img.px) p = 0xFF000000;
  const TextStyle style{nullptr, 0x80FF0000, 0x8000FF00};
  // 0x80FF0000 over opaque black gives 0xFF800000. All 128 cell pixels must be one of the two
  // single blends, never a coverage mix.
  print_text(img, 0, 0, "@", style);
  int fg = 0, bg = 0;
  for (uint32_t p : img.px) {
    fg += p == blend(0xFF000000, style.fg);
    bg += p == blend(0xFF000000, style.bg);
  }
  EXPECT_GT(fg, 10);
  EXPECT_GT(bg, 10);
  EXPECT_EQ(fg + bg, 8 * 16);
}

// Coverage c maps white-over-transparent to (c, c, c, c), which then blends
// over a transparent image to alpha c and colour round(c * c / 255).
TEST(Text, LoadedFontMapsCoverageAlphaIncludedThenBlends) {
  auto font = test_font(40);
  ASSERT_TRUE(font);
  Image img(40, 40);
  print_text(img, 0, 0, "@", {font.get(), 0xFFFFFFFF, 0x00000000});
  int partial = 0, full = 0;
  for (uint32_t p : img.px) {
    const uint32_t a = p >> 24, v = p & 0xFF;
    // For a = 128, the expected channel is (16384 + 127) / 255 = 64, the rounded value of 128 *
    // 128 / 255.
    ASSERT_EQ(v, (a * a + 127) / 255) << std::hex << p;
    ASSERT_EQ(p, a << 24 | v << 16 | v << 8 | v);
    partial += a > 0 && a < 255;
    full += a == 255;
  }
  // Both partial and full coverage must occur, so glyph edges come out smooth rather than
  // all-or-nothing.
  EXPECT_GT(partial, 0);
  EXPECT_GT(full, 0);
}

// Glyphs sit on a common baseline inside the row: a capital reaches higher
// than a lower-case x, a descender lower than the baseline, all in the row.
TEST(Text, GlyphsShareABaselineWithinTheRow) {
  auto font = test_font(32);
  ASSERT_TRUE(font);
  for (const Font* f : {static_cast<const Font*>(nullptr), static_cast<const Font*>(font.get())}) {
    Box box[3];
    const char* glyphs[] = {"H", "x", "p"};
    for (int i = 0; i < 3; ++i) {
      Image img(40, 40);
      print_text(img, 0, 0, glyphs[i], {f, 0xFFFFFFFF, 0});
      box[i] = changed_box(img, 0);
      EXPECT_GE(box[i].y1, 0);
      EXPECT_LT(box[i].y2, row_height(f)) << glyphs[i];
    }
    // Equal bottom rows for H and x show a shared baseline; each glyph's rows were checked against
    // the row height above.
    EXPECT_EQ(box[0].y2, box[1].y2) << "H and x end on the baseline";
    EXPECT_LT(box[0].y1, box[1].y1);
    EXPECT_GT(box[2].y2, box[1].y2) << "p descends";
  }
}

TEST(Text, BytesBeyondAsciiAndControlBytes) {
  auto font = test_font(20);
  ASSERT_TRUE(font);
  for (const Font* f : {static_cast<const Font*>(nullptr), static_cast<const Font*>(font.get())}) {
    const TextStyle style{f, 0xFFFFFFFF, 0};
    Image img(40, 40);
    print_text(img, 0, 0, "\xC4", style);  // Latin-1 A with diaeresis
    EXPECT_NE(changed_box(img, 0).x2, -1);
    Image blank(40, 40);
    // Control bytes, DEL and 0x85 draw nothing over a transparent background, while the 0xC4 above
    // draws a glyph.
    print_text(blank, 0, 0, std::string("\x01\n\t\x7F\x85", 5), style);
    EXPECT_EQ(changed_box(blank, 0).x2, -1);
  }
}

TEST(Text, LongTextFarOffTheImageDrawsOnlyWhatShows) {
  auto font = test_font(12);
  ASSERT_TRUE(font);
  Image img(30, 12);
  // The 200000 cells start a million pixels to the left and still run across the whole 30-pixel
  // width.
  print_text(img, -1000000, 0, std::string(200000, 'W'), {font.get(), 0xFFFFFFFF, 0xFF000000});
  const Box b = changed_box(img, 0);
  EXPECT_EQ(b.x1, 0);
  EXPECT_EQ(b.x2, img.w - 1);
  Image untouched(30, 12);
  // Text starting near the int limits, either far right or far up and left, must draw nothing for
  // either font.
  print_text(untouched, 2000000000, 0, "WWW", {font.get(), 0xFFFFFFFF, 0xFF000000});
  print_text(untouched, -2000000000, -2000000000, "WWW", {nullptr, 0xFFFFFFFF, 0xFF000000});
  EXPECT_EQ(changed_box(untouched, 0).x2, -1);
}

TEST(LoadFont, RefusesWithAReason) {
  const std::string font = support::read_file(TEST_FONT);
  struct Case {
    std::string bytes;
    int size;
  };
  // Sizes 0, -5 and 2049 fall outside the range whose ends, 1 and 2048, load successfully below.
  // The other cases are not a font, empty, or cut to 200 bytes.
  const Case cases[] = {{font, 0},   {font, -5},  {font, 2049}, {"this is not a font\n", 32},
                        {"", 32},    {font.substr(0, 200), 32}};
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_FALSE(load_font({c.bytes.begin(), c.bytes.end()}, "test.ttf", c.size, reason))
        << c.bytes.size() << " bytes, " << c.size;
    EXPECT_FALSE(reason.empty()) << c.bytes.size() << " bytes, " << c.size;
  }
  std::string reason;
  EXPECT_TRUE(load_font(font_file(TEST_FONT), TEST_FONT, 1, reason)) << reason;
  EXPECT_TRUE(load_font(font_file(TEST_FONT), TEST_FONT, 2048, reason)) << reason;
}

}  // namespace
}  // namespace raster
