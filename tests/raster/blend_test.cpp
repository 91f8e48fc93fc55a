#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frontend/raster/raster.h"

namespace raster {
namespace {

// round(x / 255) the slow way: no result is ever a tie.
uint32_t div255(uint32_t x) { return uint32_t(std::lround(x / 255.0)); }

TEST(Blend, MatchesTheMixForEveryAlphaAndChannelValue) {
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t s = 0; s < 256; ++s) {
      for (uint32_t d = 0; d < 256; ++d) {
        const uint32_t src = a << 24 | s << 16 | (255 - s) << 8 | s;
        const uint32_t dst = d << 24 | d << 16 | d << 8 | (255 - d);
        const uint32_t r = div255(s * a + d * (255 - a));
        const uint32_t g = div255((255 - s) * a + d * (255 - a));
        const uint32_t b = div255(s * a + (255 - d) * (255 - a));
        const uint32_t alpha = a + div255(d * (255 - a));
        const uint32_t want = alpha << 24 | r << 16 | g << 8 | b;
        const uint32_t got = blend(dst, src);
        if (got != want) {
          ADD_FAILURE() << std::hex << "blend(" << dst << ", " << src << ") = " << got << ", want " << want;
          return;
        }
      }
    }
  }
}

// The row blend mixes eight pixels at a time in vector code of its own.
TEST(Blend, RowMatchesBlendForEveryAlphaAndChannelValue) {
  std::vector<uint32_t> src(256), dst(256), want(256);
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t d = 0; d < 256; ++d) {
      for (uint32_t s = 0; s < 256; ++s) {
        src[s] = a << 24 | s << 16 | (255 - s) << 8 | s;
        dst[s] = d << 24 | d << 16 | d << 8 | (255 - d);
        want[s] = blend(dst[s], src[s]);
      }
      blend_row(dst.data(), src.data(), 256);
      if (dst != want) {
        ADD_FAILURE() << "alpha " << a << " destination " << d;
        return;
      }
    }
  }
}

TEST(Blend, NamedCases) {
  struct Case {
    const char* what;
    uint32_t dst, src, want;
  };
  const Case cases[] = {
      {"alpha 0 keeps the destination exactly", 0x80123456, 0x00FFFFFF, 0x80123456},
      {"alpha 255 replaces, destination alpha too", 0x00123456, 0xFFABCDEF, 0xFFABCDEF},
      {"half over opaque stays opaque", 0xFF000000, 0x80FFFFFF, 0xFF808080},
      {"half over transparent takes the source alpha", 0x00000000, 0x80FFFFFF, 0x80808080},
      {"alpha 1 nudges only what rounds", 0xFF000000, 0x01FFFFFF, 0xFF010101},
      {"alpha 254 leaves a trace of the destination", 0xFFFFFFFF, 0xFE000000, 0xFF010101},
  };
  for (const Case& c : cases) EXPECT_EQ(blend(c.dst, c.src), c.want) << c.what;
}

// blend_row copies opaque runs and skips transparent ones; runs that start
// and end off the eight-pixel steps must give the same pixels as blending one
// by one, on the path this processor takes and on the portable one.
TEST(Blend, RowMatchesPixelByPixelAcrossRunBoundaries) {
  for (auto* row_blend : {blend_row, blend_row_portable}) {
    const uint32_t alphas[] = {0x00, 0xFF, 0x7F, 0xFF, 0x00, 0x01};
    for (int n = 0; n <= 41; ++n) {
      for (int run = 1; run <= 11; run += 3) {
        const size_t count = static_cast<size_t>(n);
        std::vector<uint32_t> src(count), dst(count), want(count);
        for (int i = 0; i < n; ++i) {
          const uint32_t a = alphas[(i / run) % 6];
          src[size_t(i)] = a << 24 | uint32_t(i * 37 % 256) << 16 | 0x5A00u | uint32_t(i);
          dst[size_t(i)] = 0xC0000000u | uint32_t(i * 11 % 256) << 8 | 0x330000u;
          want[size_t(i)] = blend(dst[size_t(i)], src[size_t(i)]);
        }
        row_blend(dst.data(), src.data(), n);
        EXPECT_EQ(dst, want) << "n " << n << " run " << run;
      }
    }
  }
}

}  // namespace
}  // namespace raster
