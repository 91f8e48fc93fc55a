#pragma once
#include <cstdint>

#include "frontend/raster/image.h"

// Drawing on plain images. Every operation clips to the image; all but clear
// blend by the source pixel's alpha (see blend).
namespace raster {

// src over dst by src's alpha a: 255 replaces, 0 keeps dst. Otherwise every
// channel is mixed as round((s * a + d * (255 - a)) / 255), where s is src's
// channel for red, green and blue and 255 for alpha. So the colour is a plain
// mix by a, and the alpha is the over operator a + d * (255 - a) / 255: an
// opaque destination stays opaque, a transparent one takes a. The division is
// exact for every input (no two results of 0..255 are ever equally near).
inline uint32_t blend(uint32_t dst, uint32_t src) {
  const uint32_t a = src >> 24;
  if (a == 255) return src;
  if (a == 0) return dst;
  const uint32_t na = 255 - a;
  const uint32_t s = src | 0xFF000000u;
  // Two channels per 32-bit word, 16 bits each: s * a + d * na <= 65025 fits,
  // and t + (t >> 8) >> 8 with t = x + 128 equals round(x / 255) for x <= 65025.
  uint32_t rb = (s & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * na + 0x00800080u;
  uint32_t ag = ((s >> 8) & 0x00FF00FFu) * a + ((dst >> 8) & 0x00FF00FFu) * na + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

// Blends n source pixels over n destination pixels; runs of opaque and of
// fully transparent source pixels cost a copy and nothing. Uses AVX2 where
// the processor has it; blend_row_portable is the path of those without.
void blend_row(uint32_t* dst, const uint32_t* src, int n);
void blend_row_portable(uint32_t* dst, const uint32_t* src, int n);

void clear(Image& img, uint32_t c);                     // every pixel := c, no blending
// Pixels with c's red, green and blue get alpha 0; c's own alpha plays no part,
// and a second call with the same c changes nothing.
void make_transparent(Image& img, uint32_t c);
void pixel(Image& img, int x, int y, uint32_t c);
void span(Image& img, int x1, int x2, int y, uint32_t c);  // both ends inclusive, either order
// Midpoint circle of radius |r|, aspect 1, every outline pixel blended exactly
// once (so a translucent colour stays even); r = 0 is the centre pixel.
void circle_outline(Image& img, int cx, int cy, int r, uint32_t c);

// Copies src's rectangle `from` onto dst's rectangle `to` (corners inclusive,
// either order). Sizes that differ are sampled nearest-neighbour: destination
// pixel k of n+1 (n = d2 - d1) takes source pixel
// round(s1 - 0.499999 + k * (s2 - s1 + 0.999998) / n), computed in double and
// rounded half to even; a destination one pixel wide (n = 0) takes s1. So the
// first and last destination pixels take the first and last source pixels,
// and equal sizes copy pixel for pixel. Destination pixels outside dst, and
// those whose source pixel lies outside src, are skipped. src and dst may be
// the same image.
void copy(Image& dst, Rect to, const Image& src, Rect from);

}  // namespace raster
