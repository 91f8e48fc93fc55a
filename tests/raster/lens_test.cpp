#include "frontend/raster/lens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "frontend/raster/raster.h"

namespace raster {
namespace {

constexpr uint32_t magenta = 0xFFFF00FF;

// The lens drawn step by step through a lens image of its own, as the
// magnifier drew it before the one-pass lens.
Image lens_step_by_step(Image dst, int x, int y, const Image& src, Rect from, const Image& mask, int size) {
  Image lens(size, size);
  const Rect whole{0, 0, size - 1, size - 1};
  copy(lens, whole, src, from);
  copy(lens, whole, mask, {0, 0, mask.w - 1, mask.h - 1});
  make_transparent(lens, magenta);
  copy(dst, {x, y, x + size - 1, y + size - 1}, lens, whole);
  return dst;
}

// Pixels of every kind the lens treats apart: opaque, see-through, half
// transparent, magenta (opaque or not), black, and the mask's ring grey.
uint32_t some_pixel(std::mt19937& rng) {
  const uint32_t specials[] = {0xFFFF00FF, 0x80FF00FF, 0x00FF00FF, 0xFF000000, 0x00000000, 0xFF111111, 0x7F102030};
  const uint32_t r = rng();
  return r % 4 == 0 ? specials[(r >> 8) % 7] : (r % 4 == 1 ? r | 0xFF000000u : r);
}

Image some_image(int w, int h, std::mt19937& rng) {
  Image img(w, h);
  for (uint32_t& p : img.px) p = some_pixel(rng);
  return img;
}

// The magnifier's own mask: magenta, a see-through disc and a grey ring.
Image disc_mask(int s) {
  Image m(s, s);
  const int c = s / 2 - 1;
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const int d2 = (x - c) * (x - c) + (y - c) * (y - c);
      m.at(x, y) = d2 <= (c - 1) * (c - 1) ? 0x00000000u : d2 <= c * c ? 0xFF111111u : magenta;
    }
  return m;
}

enum class MaskKind { disc, every_kind, half_magenta };

TEST(Lens, OnePassMatchesTheLensImageStepByStep) {
  struct Case {
    const char* what;
    int size;
    Rect from;   // on the 50 x 40 picture
    int x, y;    // on the 60 x 45 destination
    int mask_w, mask_h;
    MaskKind mask;
  };
  constexpr MaskKind disc = MaskKind::disc, every_kind = MaskKind::every_kind;
  const Case cases[] = {
      {"magnified, inside everything", 30, {20, 15, 26, 21}, 10, 8, 30, 30, disc},
      {"mask scaled up", 37, {10, 10, 18, 18}, 5, 2, 20, 20, disc},
      {"mask scaled down", 21, {10, 10, 30, 30}, 20, 20, 33, 33, disc},
      {"pixel for pixel", 25, {5, 5, 29, 29}, 3, 4, 25, 25, every_kind},
      {"shrunk", 9, {0, 0, 49, 39}, 40, 30, 9, 9, every_kind},
      {"square over the picture's top-left corner", 24, {-8, -5, 7, 10}, 4, 4, 24, 24, disc},
      {"square over the picture's bottom-right corner", 24, {40, 30, 57, 47}, 4, 4, 24, 24, disc},
      {"square wholly outside the picture", 16, {60, 50, 70, 60}, 4, 4, 16, 16, disc},
      {"corners given the other way round", 30, {26, 21, 20, 15}, 10, 8, 30, 30, disc},
      {"one picture pixel over the whole lens", 12, {7, 7, 7, 7}, 6, 6, 12, 12, disc},
      {"cut off at the left and top", 30, {10, 10, 20, 20}, -12, -17, 30, 30, disc},
      {"cut off at the right and bottom", 30, {10, 10, 20, 20}, 45, 33, 30, 30, disc},
      {"wholly off the destination", 20, {10, 10, 20, 20}, 60, -20, 20, 20, disc},
      {"larger than the destination", 90, {0, 0, 11, 11}, -20, -25, 40, 40, disc},
      {"mask of every kind of pixel", 30, {12, 12, 30, 27}, 10, 8, 17, 23, every_kind},
      {"one pixel", 1, {3, 4, 9, 9}, 59, 44, 7, 7, every_kind},
      {"two pixels", 2, {3, 4, 9, 9}, 0, 0, 2, 2, every_kind},
      // Magenta picture pixels under it stay magenta and turn see-through.
      {"half-transparent magenta mask", 30, {0, 0, 49, 39}, 10, 8, 5, 5, MaskKind::half_magenta},
  };
  std::mt19937 rng(20260101);
  for (const Case& c : cases) {
    const Image picture = some_image(50, 40, rng);
    const Image background = some_image(60, 45, rng);
    Image mask = c.mask == disc ? disc_mask(c.mask_w) : some_image(c.mask_w, c.mask_h, rng);
    if (c.mask == MaskKind::half_magenta) mask.px.assign(mask.px.size(), 0x80FF00FFu);
    const Image want = lens_step_by_step(background, c.x, c.y, picture, c.from, mask, c.size);
    Image got = background;
    draw_lens(got, c.x, c.y, picture, c.from, lens_mask(mask, c.size), magenta);
    int wrong = 0;
    for (size_t i = 0; i < want.px.size(); ++i) wrong += got.px[i] != want.px[i];
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

// The picture may be the destination itself: the lens shows it as it was.
TEST(Lens, PictureThatIsTheDestination) {
  std::mt19937 rng(7);
  const Image start = some_image(40, 30, rng);
  const Image mask = disc_mask(20);
  const Image want = lens_step_by_step(start, 5, 3, start, {10, 8, 17, 15}, mask, 25);
  Image got = start;
  draw_lens(got, 5, 3, got, {10, 8, 17, 15}, lens_mask(mask, 25), magenta);
  EXPECT_EQ(got.px, want.px);
}

}  // namespace
}  // namespace raster
