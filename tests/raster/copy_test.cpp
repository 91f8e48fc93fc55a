/*
 * Checks raster::copy, which fills a destination rectangle from a source rectangle by
 * nearest-neighbour sampling and blends each pixel by the source alpha. Opaque images whose pixels
 * encode their own coordinates show which source pixel each destination pixel took, and
 * sampled_columns turns a one-row copy into that list. reference_copy restates the sampling
 * formula pixel by pixel with bounds checks, so the clipping cases compare whole images against
 * it. Further cases cover blending, copying within one image and empty images.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frontend/raster/raster.h"

namespace raster {
namespace {

// Opaque pixels that name their own coordinates: 0xFF00xxyy.
Image coordinate_image(int w, int h) {
  Image img(w, h);
  // Alpha 0xFF makes copy replace rather than mix. x goes in bits 8 to 15 and y in the low byte,
  // so (3, 2) becomes 0xFF000302, and coordinates read back correctly up to 255.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
  return img;
}

int source_x(uint32_t p) { return int(p >> 8 & 0xFF); }

// Which source column each destination column of a one-row copy took; -1
// where the destination was left alone.
std::vector<int> sampled_columns(int src_w, Rect from, int dst_w, Rect to) {
  const Image src = coordinate_image(src_w, 1);
  Image dst(dst_w, 1);
  copy(dst, to, src, from);
  std::vector<int> cols;
  // Every copied pixel has alpha 0xFF, so only an untouched pixel of the zeroed row is 0; source
  // column 0 still reads as 0xFF000000.
  for (uint32_t p : dst.px) cols.push_back(p ? source_x(p) : -1);
  return cols;
}

TEST(Copy, SamplesNearestNeighbourByTheFormula) {
  struct Case {
    const char* what;
    int src_w, s1, s2, dst_w, d1, d2;
    std::vector<int> want;
  };
  // Traced through reference_copy's formula, 8 down to 4 has n = 3. k = 1 gives -0.499999 +
  // 7.999998 / 3 = 2.17, so column 2; k = 2 gives 4.83, so 5; k = 3 gives 7.499999, so 7. The last
  // case swaps both corner pairs and still expects the unmirrored result.
  const Case cases[] = {
      {"4 up to 8", 4, 0, 3, 8, 0, 7, {0, 0, 1, 1, 2, 2, 3, 3}},
      {"8 down to 4", 8, 0, 7, 4, 0, 3, {0, 2, 5, 7}},
      {"3 up to 5", 3, 0, 2, 5, 0, 4, {0, 0, 1, 2, 2}},
      {"offset source 3 up to 6", 13, 10, 12, 6, 0, 5, {10, 10, 11, 11, 12, 12}},
      {"one source pixel fills all", 5, 2, 2, 4, 0, 3, {2, 2, 2, 2}},
      {"one destination pixel takes the first", 8, 3, 7, 1, 0, 0, {3}},
      {"equal sizes copy pixel for pixel", 6, 2, 5, 6, 1, 4, {-1, 2, 3, 4, 5, -1}},
      {"corners in either order", 4, 3, 0, 8, 7, 0, {0, 0, 1, 1, 2, 2, 3, 3}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sampled_columns(c.src_w, {c.s1, 0, c.s2, 0}, c.dst_w, {c.d1, 0, c.d2, 0}), c.want) << c.what;
}

// The magnifier's lens: 163 picture pixels over 1300 lens pixels. Every
// source pixel shows, in order, 7 or 8 times, first and last at the ends.
TEST(Copy, LensScaleUsesEverySourcePixelInOrder) {
  const std::vector<int> cols = sampled_columns(200, {20, 0, 182, 0}, 1300, {0, 0, 1299, 0});
  EXPECT_EQ(cols.front(), 20);
  EXPECT_EQ(cols.back(), 182);
  std::vector<int> count(200, 0);
  for (size_t i = 0; i < cols.size(); ++i) {
    ++count[size_t(cols[i])];
    // Steps of 0 or 1 between neighbours mean no source column is skipped or revisited out of
    // order. 1300 / 163 is about 7.98, hence the 7 or 8 repeats.
    if (i > 0) {
      EXPECT_LE(cols[i] - cols[i - 1], 1) << i;
      EXPECT_GE(cols[i] - cols[i - 1], 0) << i;
    }
  }
  for (int s = 20; s <= 182; ++s) EXPECT_TRUE(count[size_t(s)] == 7 || count[size_t(s)] == 8) << s << ": " << count[size_t(s)];
}

// The formula written out pixel by pixel, with both images' bounds checked
// per pixel: the clipped, row-wise copy must agree with it everywhere.
Image reference_copy(Image dst, Rect to, const Image& src, Rect from) {
  // Widening s1..s2 by almost half a pixel at each end gives the end pixels a full share. k = 0
  // gives s1 - 0.499999 and k = n gives s2 + 0.499999, which round back to s1 and s2. With n == 0
  // there is one destination pixel, and it takes s1.
  auto at = [](int k, int n, int s1, int s2) {
    if (n == 0) return s1;
    return int(std::nearbyint(s1 - 0.499999 + k * (s2 - s1 + 0.999998) / n));
  };
  const int nx = to.x2 - to.x1, ny = to.y2 - to.y1;
  for (int ky = 0; ky <= ny; ++ky) {
    for (int kx = 0; kx <= nx; ++kx) {
      const int dx = to.x1 + kx, dy = to.y1 + ky;
      const int sx = at(kx, nx, from.x1, from.x2), sy = at(ky, ny, from.y1, from.y2);
      if (dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h) continue;
      if (sx < 0 || sy < 0 || sx >= src.w || sy >= src.h) continue;
      dst.at(dx, dy) = blend(dst.at(dx, dy), src.at(sx, sy));
    }
  }
  return dst;
}

TEST(Copy, ClipsAtEveryEdgeOfBothImages) {
  struct Case {
    const char* what;
    Rect from, to;
  };
  const Case cases[] = {
      {"inside, 1:1", {0, 0, 3, 3}, {1, 1, 4, 4}},
      {"destination off the left", {0, 0, 3, 3}, {-2, 1, 1, 4}},
      {"destination off the right", {0, 0, 3, 3}, {4, 1, 7, 4}},
      {"destination off the top", {0, 0, 3, 3}, {1, -3, 4, 0}},
      {"destination off the bottom", {0, 0, 3, 3}, {1, 3, 4, 6}},
      {"destination off every side", {0, 0, 3, 3}, {-5, -5, 10, 10}},
      {"destination wholly outside", {0, 0, 3, 3}, {6, 0, 9, 3}},
      {"source off the left", {-2, 0, 1, 3}, {0, 0, 3, 3}},
      {"source off the right", {2, 0, 5, 3}, {0, 0, 3, 3}},
      {"source off the top", {0, -2, 3, 1}, {0, 0, 3, 3}},
      {"source off the bottom", {0, 2, 3, 5}, {0, 0, 3, 3}},
      {"source wholly outside", {4, 4, 7, 7}, {0, 0, 3, 3}},
      {"scaled up, source off the left and top", {-2, -1, 1, 2}, {0, 0, 5, 4}},
      {"scaled up, source off the right and bottom", {2, 2, 5, 5}, {0, 0, 5, 4}},
      {"scaled down, destination off the left and bottom", {0, 0, 3, 3}, {-1, 3, 0, 4}},
      {"scaled, both off", {-3, -3, 6, 6}, {-4, -2, 8, 9}},
      {"one destination pixel", {1, 2, 3, 3}, {5, 4, 5, 4}},
  };
  const Image src = coordinate_image(4, 4);
  for (const Case& c : cases) {
    Image dst(6, 5);
    // Alpha 0x40 and a distinct low value per pixel make any stray write or double blend visible.
    for (size_t i = 0; i < dst.px.size(); ++i) dst.px[i] = 0x40000000u | uint32_t(i);
    // reference_copy takes dst by value, so it starts from the same background before copy changes
    // dst in place.
    const Image want = reference_copy(dst, c.to, src, c.from);
    copy(dst, c.to, src, c.from);
    EXPECT_EQ(dst.px, want.px) << c.what;
  }
}

TEST(Copy, BlendsBySourceAlpha) {
  Image src(4, 1);
  src.px = {0x00FFFFFF, 0xFF112233, 0x80FFFFFF, 0x00000000};
  Image dst(4, 1);
  dst.px = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF445566};
  copy(dst, {0, 0, 3, 0}, src, {0, 0, 3, 0});
  // Alpha 0 keeps the destination, and 0xFF replaces it. 0x80 white over black gives 0x80 per
  // channel (255 * 128 / 255). The all-zero source leaves 0xFF445566 as it was.
  EXPECT_EQ(dst.px, (std::vector<uint32_t>{0xFF000000, 0xFF112233, 0xFF808080, 0xFF445566}));
}

// A copy within one image reads the pixels as they were before it began.
TEST(Copy, OverlappingCopyWithinOneImage) {
  Image img = coordinate_image(6, 4);
  const Image before = img;
  // The destination is the source shifted by (1, 1), so a copy writing in place row by row could
  // read pixels it had already written; the expectations come from the snapshot.
  copy(img, {1, 1, 5, 3}, img, {0, 0, 4, 2});
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(img.at(x, y), before.at(x - 1, y - 1)) << x << "," << y;
}

TEST(Copy, EmptyImagesAreLeftAlone) {
  Image empty;
  Image dst(2, 2);
  copy(dst, {0, 0, 1, 1}, empty, {0, 0, 1, 1});
  copy(empty, {0, 0, 1, 1}, dst, {0, 0, 1, 1});
  EXPECT_EQ(dst.px, std::vector<uint32_t>(4, 0));
}

}  // namespace
}  // namespace raster
