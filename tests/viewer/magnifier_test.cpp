/*
 * Tests the magnifier's parts: the half size and reach of a lens, the linear MAP, FCIRC's disc
 * rows, the mask that build_mask makes, and the lens MAGNIFY draws. The lens is checked against an
 * independent per-pixel computation and against a lens built step by step from display calls. Each
 * check queues a pointer position and takes it with next_mouse before drawing. It then confirms
 * that the destination is back on image 0 and that no extra images stay alive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frontend/display/display.h"
#include "frontend/platform/headless_platform.h"
#include "frontend/raster/raster.h"
#include "tests/viewer/test_pictures.h"
#include "frontend/viewer/magnifier.h"

namespace viewer {
namespace {

TEST(Magnifier, HalfAndReach) {
  struct Case {
    int16_t size, factor, half, reach;
  };
  // HALF is size / 2 in whole numbers (701 gives 350, 1 gives 0). REACH is HALF / factor rounded
  // half to even: 350/4 = 87.5 gives 88, 650/4 = 162.5 gives 162, and 100/3 gives 33.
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
  // A falling source range works too: (7 − 10) / (0 − 10) = 0.3 of the way from 0 to 1.
  EXPECT_EQ(MAP(7, 10, 0, 0, 1), 0.3f);
}

// The row widths of a filled circle, top to bottom, and whether any row was
// filled twice (a half-transparent colour would then show darker there).
TEST(Magnifier, FcircFillsEachRowOnce) {
  struct Case {
    int16_t r;
    std::vector<int> widths;
  };
  // A negative radius draws the same disc as its positive value.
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
    platform::HeadlessPlatform p;
    display::Display d(p);
    int32_t img = d.create_image(21, 21);
    d.select_destination(img);
    FCIRC(d, 10, 10, r, half_white);
    return *d.image(img);
  };
  // A pixel filled once holds half white blended over the empty image. A second fill would blend
  // again and fail the check below.
  const uint32_t once = raster::blend(0, half_white);
  for (const auto& c : cases) {
    raster::Image img = draw(c.r);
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
    // Radius −5 lists no widths and is compared with radius 5 pixel for pixel.
    if (c.r == -5)
      EXPECT_EQ(img.px, draw(5).px);
    else
      EXPECT_EQ(widths, c.widths) << "radius " << c.r;
  }
}

TEST(Magnifier, MaskIsADiscWithARingOnMagenta) {
  platform::HeadlessPlatform p;
  display::Display d(p);
  state::State s;
  // At size 41 the mask's last row and column (index 40) stay magenta. The disc centre (19,19) is
  // black, and the ring lies 19 pixels from it.
  s.MAGSIZ = 41;
  build_mask(d, s);
  EXPECT_EQ(s.S, 41);
  EXPECT_EQ(s.CN, 19);
  EXPECT_EQ(s.FRAMEOFCIRCLE, 1);
  EXPECT_EQ(d.image(s.RET), nullptr);
  EXPECT_EQ(d.live_images(), 1);
  EXPECT_EQ(d.destination(), 0);
  const raster::Image& m = *d.image(s.MSK);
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
  // Rebuilding frees the earlier mask, so still only one image is alive.
  build_mask(d, s);
  EXPECT_EQ(d.image(first), nullptr);
  EXPECT_EQ(d.live_images(), 1);
}

// The screen after one lens, computed from the picture, the mask and the
// sampling rule of Copy without the magnifier's code.
raster::Image expected_screen(const raster::Image& before, const raster::Image& picture,
                               const raster::Image& mask, int mx, int my, int sx1, int sy1, int factor, int size) {
  auto sample = [](int k, int n, int s1, int s2) {
    // Index k of n spreads across s1..s2. k = 0 rounds s1 − 0.499999 to s1, and k = n rounds s2 +
    // 0.499999 to s2.
    return int(std::nearbyint(s1 - 0.499999 + k * (s2 - s1 + 0.999998) / n));
  };
  const int half = size / 2;
  const int reach = int(std::nearbyint(float(half) / float(factor)));
  // The pointer is scaled by (w − 1)/w. With w = 100, mx = 40 gives 39.6, which rounds to 40.
  const int px = int(std::nearbyint(float(mx) * float(picture.w - 1) / float(picture.w)));
  const int py = int(std::nearbyint(float(my) * float(picture.h - 1) / float(picture.h)));
  raster::Image screen = before;
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      uint32_t lens = 0;
      const int x = sample(i, size - 1, sx1 + px - reach, sx1 + px + reach);
      const int y = sample(j, size - 1, sy1 + py - reach, sy1 + py + reach);
      if (x >= 0 && y >= 0 && x < picture.w && y < picture.h) lens = picture.at(x, y);
      // The mask is read directly at its own size, or sampled across it when the lens is larger or
      // smaller.
      const uint32_t m = size == mask.w ? mask.at(i, j) : mask.at(sample(i, size - 1, 0, mask.w - 1), sample(j, size - 1, 0, mask.h - 1));
      // A disc pixel (colour bits zero) shows the picture; any other mask pixel, such as the ring
      // or magenta, replaces it.
      const bool see_through = (m & 0x00FFFFFF) == 0;  // the disc
      if (!see_through) lens = m;
      // Magenta and fully transparent results leave the screen unchanged, even when the magenta
      // comes from the picture itself.
      if ((lens & 0x00FFFFFF) == 0x00FF00FF || (lens >> 24) == 0) continue;
      // The lens's top-left is half + 1 pixels up and left of the pointer: mx = 40 with size 21
      // starts at column 29.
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
    platform::HeadlessPlatform p;
    display::Display d(p);
    state::State s;
    s.MAGSIZ = 21;
    s.SX1 = float(c.sx1);
    s.SY1 = float(c.sy1);
    const int32_t canvas = d.create_image(80, 60);
    d.make_screen(canvas);
    d.set_background(0xFF203040);
    d.clear();
    build_mask(d, s);
    raster::Image picture = coordinate_picture(100, 70);
    if (c.magenta_at_pointer) {
      for (int y = 28; y < 33; ++y)
        for (int x = 38; x < 43; ++x) picture.at(x, y) = 0xFFFF00FF;
    }
    const int32_t pic = d.create_image(100, 70);
    *d.edit_image(pic) = picture;
    p.mouse_at(0, {c.mx, c.my});
    ASSERT_EQ(d.next_mouse(), -1);

    const raster::Image before = *d.image(0);
    const int images = d.live_images();
    MAGNIFY(d, s, int16_t(c.factor), pic, int16_t(c.size), 1, s.MSK);

    const raster::Image& mask = *d.image(s.MSK);
    // MAGNIFY itself turns the mask's black disc fully transparent.
    EXPECT_EQ(mask.at(s.CN, s.CN), 0x00000000u) << "the disc turns see-through";
    const raster::Image want = expected_screen(before, picture, mask, c.mx, c.my, c.sx1, c.sy1, c.factor, c.size);
    const raster::Image& got = *d.image(0);
    int wrong = 0;
    for (size_t i = 0; i < want.px.size(); ++i) wrong += got.px[i] != want.px[i];
    EXPECT_EQ(wrong, 0) << c.what;
    EXPECT_NE(got.px, before.px) << c.what;
    EXPECT_EQ(d.destination(), 0) << c.what;
    EXPECT_EQ(d.live_images(), images) << c.what;
    EXPECT_TRUE(p.failures.empty()) << c.what;
  }
}

// MAGNIFY as it drew before the one-pass lens: a lens image of its own,
// filled and cut by the services step by step, copied onto the screen image.
void magnify_step_by_step(display::Display& d, const state::State& s, int16_t FACTOR, int32_t PICTURE, int16_t SIZE,
                          float SCALE, int32_t MASK) {
  // The picture square goes into a new SIZE×SIZE image first. The mask, with its black made
  // transparent, is then laid over it, so only the disc shows the picture. Last, magenta is made
  // transparent before the lens is copied onto the screen at the placement.
  const LensPlacement at = lens_placement(d, s, FACTOR, PICTURE, SIZE, SCALE);
  const int32_t lens = d.create_image(SIZE, SIZE);
  d.copy(PICTURE, at.square, lens, std::nullopt);
  d.select_destination(lens);
  d.make_transparent(0xFF000000, MASK);
  d.copy(MASK, std::nullopt, lens, std::nullopt);
  d.make_transparent(0xFFFF00FF, lens);
  d.copy_to(lens, std::nullopt, 0, at.x, at.y);
  d.select_destination(0);
  // Freeing the temporary lens keeps the count of live images the same as the one-pass side.
  d.free_image(lens);
}

// One lens after another on the same screen, as the loop draws them, each
// against the step-by-step lens: the see-through disc made once, the mask
// scaled anew for each size, a mask drawn on between two lenses.
TEST(Magnifier, LensesMatchTheStepByStepLens) {
  struct Side {
    platform::HeadlessPlatform p;
    display::Display d{p};
    state::State s;
    int32_t picture = 0;
  };
  // Both sides keep their screen and mask from case to case, so each lens meets the mask that
  // earlier lenses left.
  Side one_pass, step_by_step;
  for (Side* side : {&one_pass, &step_by_step}) {
    const int32_t canvas = side->d.create_image(80, 60);
    side->d.make_screen(canvas);
    side->d.set_background(0xFF203040);
    side->d.clear();
    raster::Image picture = coordinate_picture(100, 70);
    for (int y = 28; y < 33; ++y)
      for (int x = 38; x < 43; ++x) picture.at(x, y) = 0xFFFF00FF;
    // Every third pixel of row 35 is half-transparent magenta.
    for (int x = 0; x < 100; x += 3) picture.at(x, 35) = 0x80FF00FFu;  // a half-transparent row
    side->picture = side->d.create_image(100, 70);
    *side->d.edit_image(side->picture) = picture;
    side->s.MAGSIZ = 21;
    build_mask(side->d, side->s);
  }
  struct Case {
    const char* what;
    int mx, my;
    float sx1, sy1;
    int16_t factor, size;
    bool mark_mask;  // a red and a black pixel drawn on the mask first
  };
  const Case cases[] = {
      {"middle, over the magenta block", 40, 30, 0, 0, 2, 21, false},
      {"the same again", 40, 30, 0, 0, 2, 21, false},
      {"scrolled view", 40, 30, 16, 8, 3, 21, false},
      {"factor 1", 40, 30, 0, 0, 1, 21, false},
      {"left edge of the picture", 1, 30, 0, 0, 2, 21, false},
      {"mask scaled down", 40, 30, 0, 0, 8, 15, false},
      {"mask scaled up", 40, 36, 0, 0, 4, 31, false},
      {"mask drawn on", 40, 36, 0, 0, 4, 31, true},
      {"the first size again", 40, 30, 0, 0, 2, 21, false},
      {"clipped at the window's corner", 79, 59, 0, 0, 2, 21, false},
      {"clipped at the top-left corner", 0, 0, 20, 10, 5, 40, false},
      {"far larger than the window", 40, 30, 0, 0, 8, 1300, false},
      {"even size", 33, 17, 0, 0, 6, 200, false},
  };
  // Order matters here. "the same again" follows the first lens on an already see-through disc,
  // and "the first size again" follows two other sizes.
  for (const Case& c : cases) {
    for (Side* side : {&one_pass, &step_by_step}) {
      side->s.SX1 = c.sx1;
      side->s.SY1 = c.sy1;
      if (c.mark_mask) {
        raster::Image& mask = *side->d.edit_image(side->s.MSK);
        mask.at(5, 10) = 0xFFFF0000u;  // red in the disc
        // Black drawn on the magenta becomes transparent at the next lens, as checked below.
        mask.at(20, 0) = 0xFF000000u;  // black on the magenta: see-through at the next lens
      }
      // Stamping the message with the current scripted time queues it for next_mouse to take now.
      side->p.mouse_at(side->p.monotonic_ms(), {c.mx, c.my});
      ASSERT_EQ(side->d.next_mouse(), -1);
    }
    MAGNIFY(one_pass.d, one_pass.s, c.factor, one_pass.picture, c.size, 1, one_pass.s.MSK);
    magnify_step_by_step(step_by_step.d, step_by_step.s, c.factor, step_by_step.picture, c.size, 1,
                         step_by_step.s.MSK);
    const raster::Image& got = *one_pass.d.image(0);
    const raster::Image& want = *step_by_step.d.image(0);
    int wrong = 0;
    for (size_t i = 0; i < want.px.size(); ++i) wrong += got.px[i] != want.px[i];
    EXPECT_EQ(wrong, 0) << c.what;
    if (c.mark_mask) {
      EXPECT_EQ(one_pass.d.image(one_pass.s.MSK)->at(20, 0), 0x00000000u) << c.what;
    }
    EXPECT_EQ(one_pass.d.destination(), 0) << c.what;
    EXPECT_EQ(one_pass.d.live_images(), 2) << "only the picture and the mask: " << c.what;
    EXPECT_TRUE(one_pass.p.failures.empty()) << c.what;
  }
}

}  // namespace
}  // namespace viewer
