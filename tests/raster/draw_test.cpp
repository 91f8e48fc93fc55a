/*
 * Checks the raster drawing primitives clear, make_transparent, pixel, span and circle_outline on
 * small images. filled builds a uniform image, and picture_of turns an image into a text grid, so
 * expected shapes can be written as strings of '.' and '#'. Each primitive is checked for clipping
 * at every image edge and for blending a translucent colour exactly once. Circles are also checked
 * for exact outlines at small radii and for extent and symmetry at large ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "frontend/raster/raster.h"

namespace raster {
namespace {

Image filled(int w, int h, uint32_t c) {
  Image img(w, h);
  for (uint32_t& p : img.px) p = c;
  return img;
}

// One text line per row: '#' where the pixel differs from `background`.
std::string picture_of(const Image& img, uint32_t background) {
  // Only equality with background counts, so pictures compare shapes whatever colour was drawn.
  // Each row ends in a newline, so a whole picture is one string.
  std::string s;
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) s += img.at(x, y) == background ? '.' : '#';
    s += '\n';
  }
  return s;
}

TEST(Clear, SetsEveryPixelWithoutBlending) {
  // Blending 0x00000000 over 0xFFABCDEF would leave the pixel unchanged, so this colour shows that
  // clear writes rather than blends.
  for (uint32_t c : {0x00000000u, 0x12345678u, 0xFF000000u}) {
    Image img = filled(5, 3, 0xFFABCDEF);
    clear(img, c);
    for (uint32_t p : img.px) EXPECT_EQ(p, c);
  }
}

TEST(MakeTransparent, ZeroesAlphaOfMatchingColourOnce) {
  struct Case {
    const char* what;
    uint32_t before, key, after;
  };
  // Matching compares red, green and blue only, ignoring both the pixel's alpha and the key's
  // alpha. A match keeps its colour with alpha 0.
  const Case cases[] = {
      {"opaque match", 0xFFFF00FF, 0xFFFF00FF, 0x00FF00FF},
      {"key's own alpha plays no part", 0xFFFF00FF, 0x00FF00FF, 0x00FF00FF},
      {"translucent match", 0x40FF00FF, 0xFFFF00FF, 0x00FF00FF},
      {"one channel off is kept", 0xFFFF01FF, 0xFFFF00FF, 0xFFFF01FF},
      {"black made transparent", 0xFF000000, 0xFF000000, 0x00000000},
      {"other colour, alpha 0, kept", 0x00123456, 0xFF000000, 0x00123456},
  };
  for (const Case& c : cases) {
    Image img = filled(3, 2, c.before);
    make_transparent(img, c.key);
    EXPECT_EQ(img.at(2, 1), c.after) << c.what;
    // The second call finds the already cleared pixel still matching by colour and writes the same
    // value, so a repeat changes nothing.
    make_transparent(img, c.key);
    EXPECT_EQ(img.at(2, 1), c.after) << c.what << ", second time";
  }
}

TEST(Pixel, BlendsInsideAndIgnoresEveryOutsideEdge) {
  const uint32_t bg = 0xFF102030, c = 0x80F0E0D0;
  struct Case {
    int x, y;
    bool inside;
  };
  // The last case puts the pixel far outside in both directions at once; no pixel of the buffer
  // may change.
  const Case cases[] = {{0, 0, true}, {3, 2, true}, {-1, 0, false}, {4, 0, false},
                        {0, -1, false}, {0, 3, false}, {-100000, 100000, false}};
  for (const Case& c0 : cases) {
    Image img = filled(4, 3, bg);
    pixel(img, c0.x, c0.y, c);
    int changed = 0;
    for (uint32_t p : img.px) changed += p != bg;
    EXPECT_EQ(changed, c0.inside ? 1 : 0) << c0.x << "," << c0.y;
    if (c0.inside) {
      EXPECT_EQ(img.at(c0.x, c0.y), blend(bg, c));
    }
  }
}

TEST(Span, CoversBothEndsClippedInEitherOrder) {
  struct Case {
    int x1, x2, y;
    const char* row1;  // row 1 of a 10 x 3 image afterwards
  };
  // Ends are inclusive and may come in either order. {-3, 1} clips to columns 0 and 1. Rows 0, 3
  // and -1 leave row 1 blank, and the loop below checks that every other row stays zero.
  const Case cases[] = {
      {2, 5, 1, "..####...."},  {5, 2, 1, "..####...."},  {4, 4, 1, "....#....."},
      {-3, 1, 1, "##........"}, {8, 20, 1, "........##"}, {-5, 50, 1, "##########"},
      {-5, -1, 1, ".........."}, {10, 12, 1, ".........."}, {2, 5, 0, ".........."},
      {2, 5, 3, ".........."},  {2, 5, -1, ".........."},
  };
  for (const Case& c : cases) {
    Image img(10, 3);
    span(img, c.x1, c.x2, c.y, 0xFFFFFFFF);
    std::string row1;
    for (int x = 0; x < 10; ++x) row1 += img.at(x, 1) ? '#' : '.';
    EXPECT_EQ(row1, c.row1) << c.x1 << ".." << c.x2 << " y " << c.y;
    for (int y = 0; y < 3; ++y) {
      if (y == c.y) continue;
      for (int x = 0; x < 10; ++x) EXPECT_EQ(img.at(x, y), 0u) << "row " << y;
    }
  }
}

TEST(Span, BlendsTranslucentColourOnEveryPixel) {
  Image img = filled(7, 1, 0xFF204060);
  span(img, 1, 5, 0, 0x80FFFFFF);
  for (int x = 0; x < 7; ++x) EXPECT_EQ(img.at(x, 0), x >= 1 && x <= 5 ? blend(0xFF204060, 0x80FFFFFF) : 0xFF204060) << x;
  // A span in an alpha-0 colour must leave every pixel as it was.
  span(img, 0, 6, 0, 0x00FFFFFF);
  EXPECT_EQ(img.at(0, 0), 0xFF204060u);
}

TEST(Circle, SmallRadiiDrawTheMidpointOutline) {
  struct Case {
    int r;
    const char* picture;  // 7 x 7 image, centre (3, 3)
  };
  // Radius 0 draws only the centre, and -3 draws the same outline as radius 3.
  const Case cases[] = {
      {0, ".......\n.......\n.......\n...#...\n.......\n.......\n.......\n"},
      {1, ".......\n.......\n...#...\n..#.#..\n...#...\n.......\n.......\n"},
      {2, ".......\n..###..\n.#...#.\n.#...#.\n.#...#.\n..###..\n.......\n"},
      {3, "..###..\n.#...#.\n#.....#\n#.....#\n#.....#\n.#...#.\n..###..\n"},
      {-3, "..###..\n.#...#.\n#.....#\n#.....#\n#.....#\n.#...#.\n..###..\n"},
  };
  for (const Case& c : cases) {
    Image img(7, 7);
    circle_outline(img, 3, 3, c.r, 0xFFFFFFFF);
    EXPECT_EQ(picture_of(img, 0), c.picture) << "r " << c.r;
  }
}

// With a translucent colour, a pixel drawn twice would come out different
// from one blend; the outline must also reach exactly r in each direction,
// stay close to the true circle, and be symmetric in all eight octants.
TEST(Circle, EveryPixelOnceWithinExtentsAndSymmetric) {
  // once is a single blend over zero, 0x80808080 here. A second blend would raise alpha to 0x80 +
  // round(0x80 * 127 / 255) = 0xC0, so any pixel drawn twice fails.
  const uint32_t c = 0x80FFFFFF, once = blend(0, c);
  for (int r : {4, 5, 10, 17, 64, 349}) {
    // Size 2r + 3 leaves a blank pixel beyond r on each side, so an outline that overshoots the
    // radius would widen the extents checked below.
    const int size = 2 * r + 3, cx = r + 1, cy = r + 1;
    Image img(size, size);
    circle_outline(img, cx, cy, r, c);
    int min_x = size, max_x = -1, min_y = size, max_y = -1;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const uint32_t p = img.at(x, y);
        if (p == 0) continue;
        ASSERT_EQ(p, once) << "r " << r << " pixel " << x << "," << y << " drawn more than once";
        const int dx = x - cx, dy = y - cy;
        EXPECT_LT(std::abs(std::hypot(dx, dy) - r), 0.75) << "r " << r << " at " << dx << "," << dy;
        // These four reflections, applied to every drawn pixel, reach all eight octants.
        for (auto [mx, my] : {std::pair{-dx, dy}, {dx, -dy}, {dy, dx}, {-dy, -dx}})
          EXPECT_EQ(img.at(cx + mx, cy + my), once) << "r " << r << " mirror of " << dx << "," << dy;
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
      }
    }
    EXPECT_EQ(min_x, cx - r);
    EXPECT_EQ(max_x, cx + r);
    EXPECT_EQ(min_y, cy - r);
    EXPECT_EQ(max_y, cy + r);
  }
}

// The mask's ring: centred at (cn, cn) with radius cn it touches the left and
// top edges; centred on a corner only the visible quarter is drawn.
TEST(Circle, ClipsAtTheImageEdges) {
  Image img(9, 9);
  // Radius 4 about (4, 4) reaches column 0, row 0 and column 8 of the 9 x 9 image.
  circle_outline(img, 4, 4, 4, 0xFFFFFFFF);
  EXPECT_EQ(img.at(0, 4), 0xFFFFFFFFu);
  EXPECT_EQ(img.at(4, 0), 0xFFFFFFFFu);
  EXPECT_EQ(img.at(8, 4), 0xFFFFFFFFu);

  Image corner(4, 4);
  circle_outline(corner, 0, 0, 3, 0xFFFFFFFF);
  EXPECT_EQ(picture_of(corner, 0), "...#\n...#\n..#.\n##..\n");
  Image far(4, 4);
  // Centred at x = -100 with radius 20, the whole outline lies at or left of column -80, so
  // nothing shows.
  circle_outline(far, -100, 50, 20, 0xFFFFFFFF);
  EXPECT_EQ(picture_of(far, 0), "....\n....\n....\n....\n");
}

}  // namespace
}  // namespace raster
