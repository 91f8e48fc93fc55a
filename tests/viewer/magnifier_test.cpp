#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "display/display.h"
#include "platform/headless_platform.h"
#include "raster/raster.h"
#include "test_pictures.h"
#include "viewer/magnifier.h"

namespace {

TEST(Magnifier, HalfAndReach) {
  struct Case {
    int16_t size, factor, half, reach;
  };
  const Case cases[] = {
      {700, 4, 350, 88},    // 87.5 goes to the even neighbour
      {1300, 4, 650, 162},  // 162.5 likewise
      {1200, 8, 600, 75},  {700, 1, 350, 350}, {701, 2, 350, 175}, {200, 3, 100, 33},
      {1300, 8, 650, 81},  {900, 7, 450, 64},  {1, 1, 0, 0},
  };
  for (const auto& c : cases) {
    LensGeometry g = lens_geometry(c.size, c.factor);
    EXPECT_EQ(g.HALF, c.half) << c.size << " " << c.factor;
    EXPECT_EQ(g.REACH, c.reach) << c.size << " " << c.factor;
  }
}

TEST(Magnifier, MapIsLinear) {
  EXPECT_EQ(MAP(5, 0, 10, 0, 100), 50);
  EXPECT_EQ(MAP(0, 0, 640, 0, 639), 0);
  EXPECT_EQ(MAP(640, 0, 640, 0, 639), 639);
  EXPECT_EQ(MAP(2, 1, 3, 10, 20), 15);
  EXPECT_EQ(MAP(7, 10, 0, 0, 1), 0.3f);
}

// The row widths of a filled circle, top to bottom, and whether any row was
// filled twice (a half-transparent colour would then show darker there).
TEST(Magnifier, FcircFillsEachRowOnce) {
  struct Case {
    int16_t r;
    std::vector<int> widths;
  };
  const Case cases[] = {
      {0, {1}},
      {1, {1, 3, 1}},
      {2, {3, 5, 5, 5, 3}},
      {3, {3, 5, 7, 7, 7, 5, 3}},
      {-3, {3, 5, 7, 7, 7, 5, 3}},
      {-5, {}},  // compared with radius 5 below
  };
  const uint32_t half_white = 0x80FFFFFF;
  auto draw = [&](int16_t r) {
    display::HeadlessPlatform p;
    display::Display d(p);
    int32_t img = d.create_image(21, 21);
    d.select_destination(img);
    FCIRC(d, 10, 10, r, half_white);
    return *d.image(img);
  };
  const uint32_t once = display::blend(0, half_white);
  for (const auto& c : cases) {
    display::Image img = draw(c.r);
    std::vector<int> widths;
    for (int y = 0; y < img.h; ++y) {
      int w = 0;
      for (int x = 0; x < img.w; ++x) {
        if (img.at(x, y) == 0) continue;
        EXPECT_EQ(img.at(x, y), once) << "radius " << c.r << " at " << x << "," << y;
        ++w;
      }
      if (w) widths.push_back(w);
    }
    if (c.r == -5)
      EXPECT_EQ(img.px, draw(5).px);
    else
      EXPECT_EQ(widths, c.widths) << "radius " << c.r;
  }
}

TEST(Magnifier, MaskIsADiscWithARingOnMagenta) {
  display::HeadlessPlatform p;
  display::Display d(p);
  State s;
  s.MAGSIZ = 41;
  build_mask(d, s);
  EXPECT_EQ(s.S, 41);
  EXPECT_EQ(s.CN, 19);
  EXPECT_EQ(s.FRAMEOFCIRCLE, 1);
  EXPECT_EQ(d.image(s.RET), nullptr);
  EXPECT_EQ(d.live_images(), 1);
  EXPECT_EQ(d.destination(), 0);
  const display::Image& m = *d.image(s.MSK);
  ASSERT_EQ(m.w, 41);
  for (int i = 0; i < 41; ++i) {
    EXPECT_EQ(m.at(40, i), 0xFFFF00FFu);
    EXPECT_EQ(m.at(i, 40), 0xFFFF00FFu);
  }
  EXPECT_EQ(m.at(0, 0), 0xFFFF00FFu);
  EXPECT_EQ(m.at(19, 19), 0xFF000000u);
  EXPECT_EQ(m.at(30, 19), 0xFF000000u);
  for (auto [x, y] : {std::pair{0, 19}, {38, 19}, {19, 0}, {19, 38}}) EXPECT_EQ(m.at(x, y), 0xFF111111u) << x << "," << y;
  // A second build replaces the first mask.
  const int32_t first = s.MSK;
  build_mask(d, s);
  EXPECT_EQ(d.image(first), nullptr);
  EXPECT_EQ(d.live_images(), 1);
}

// The screen after one lens, computed from the picture, the mask and the
// sampling rule of Copy without the magnifier's code.
display::Image expected_screen(const display::Image& before, const display::Image& picture,
                               const display::Image& mask, int mx, int my, int sx1, int sy1, int factor, int size) {
  auto sample = [](int k, int n, int s1, int s2) {
    return int(std::nearbyint(s1 - 0.499999 + k * (s2 - s1 + 0.999998) / n));
  };
  const int half = size / 2;
  const int reach = int(std::nearbyint(float(half) / float(factor)));
  const int px = int(std::nearbyint(float(mx) * float(picture.w - 1) / float(picture.w)));
  const int py = int(std::nearbyint(float(my) * float(picture.h - 1) / float(picture.h)));
  display::Image screen = before;
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      uint32_t lens = 0;
      const int x = sample(i, size - 1, sx1 + px - reach, sx1 + px + reach);
      const int y = sample(j, size - 1, sy1 + py - reach, sy1 + py + reach);
      if (x >= 0 && y >= 0 && x < picture.w && y < picture.h) lens = picture.at(x, y);
      const uint32_t m = size == mask.w ? mask.at(i, j) : mask.at(sample(i, size - 1, 0, mask.w - 1), sample(j, size - 1, 0, mask.h - 1));
      const bool see_through = (m & 0x00FFFFFF) == 0;  // the disc
      if (!see_through) lens = m;
      if ((lens & 0x00FFFFFF) == 0x00FF00FF || (lens >> 24) == 0) continue;
      const int tx = mx - half - 1 + i, ty = my - half - 1 + j;
      if (tx >= 0 && ty >= 0 && tx < screen.w && ty < screen.h) screen.at(tx, ty) = lens;
    }
  return screen;
}

TEST(Magnifier, LensAgainstIndependentComputation) {
  struct Case {
    const char* what;
    int mx, my, sx1, sy1, factor, size;
    bool magenta_at_pointer;
  };
  const Case cases[] = {
      {"middle", 40, 30, 0, 0, 2, 21, false},
      {"scrolled view", 40, 30, 16, 8, 3, 21, false},
      {"factor 1", 40, 30, 0, 0, 1, 21, false},
      {"left edge of the picture", 1, 30, 0, 0, 2, 21, false},
      {"magenta picture pixel", 40, 30, 0, 0, 2, 21, true},
      {"mask scaled up", 40, 30, 0, 0, 4, 31, false},
      {"mask scaled down", 40, 30, 0, 0, 2, 15, false},
      {"clipped at the window's corner", 79, 59, 0, 0, 2, 21, false},
  };
  for (const auto& c : cases) {
    display::HeadlessPlatform p;
    display::Display d(p);
    State s;
    s.MAGSIZ = 21;
    s.SX1 = float(c.sx1);
    s.SY1 = float(c.sy1);
    const int32_t canvas = d.create_image(80, 60);
    d.make_screen(canvas);
    d.set_background(0xFF203040);
    d.clear();
    build_mask(d, s);
    display::Image picture = coordinate_picture(100, 70);
    if (c.magenta_at_pointer) {
      for (int y = 28; y < 33; ++y)
        for (int x = 38; x < 43; ++x) picture.at(x, y) = 0xFFFF00FF;
    }
    const int32_t pic = d.create_image(100, 70);
    *d.edit_image(pic) = picture;
    p.mouse_at(0, {c.mx, c.my});
    ASSERT_EQ(d.next_mouse(), -1);

    const display::Image before = *d.image(0);
    const int images = d.live_images();
    MAGNIFY(d, s, int16_t(c.factor), pic, int16_t(c.size), 1, s.MSK);

    const display::Image& mask = *d.image(s.MSK);
    EXPECT_EQ(mask.at(s.CN, s.CN), 0x00000000u) << "the disc turns see-through";
    const display::Image want = expected_screen(before, picture, mask, c.mx, c.my, c.sx1, c.sy1, c.factor, c.size);
    const display::Image& got = *d.image(0);
    int wrong = 0;
    for (size_t i = 0; i < want.px.size(); ++i) wrong += got.px[i] != want.px[i];
    EXPECT_EQ(wrong, 0) << c.what;
    EXPECT_NE(got.px, before.px) << c.what;
    EXPECT_EQ(d.destination(), 0) << c.what;
    EXPECT_EQ(d.live_images(), images) << c.what;
    EXPECT_TRUE(p.failures.empty()) << c.what;
  }
}

}  // namespace

namespace {

TEST(Magnifier, LensThatCannotBeCreatedIsSkipped) {
  display::HeadlessPlatform p;
  display::Display d(p);
  State s;
  s.MAGSIZ = 21;
  const int32_t canvas = d.create_image(80, 60);
  d.make_screen(canvas);
  build_mask(d, s);
  const int32_t pic = d.create_image(100, 70);
  const display::Image before = *d.image(0);
  // 32,000 x 32,000 pixels is more than an image may take.
  MAGNIFY(d, s, 2, pic, 32000, 1, s.MSK);
  EXPECT_EQ(d.image(0)->px, before.px);
  EXPECT_EQ(d.image(d.destination()), d.image(0));
  EXPECT_EQ(d.live_images(), 2);
}

}  // namespace
