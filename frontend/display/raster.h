#pragma once
#include <cstdint>

#include "image.h"

// Drawing on plain images. Every operation clips to the image; all but clear
// blend by the source pixel's alpha (see blend).
namespace display {

// src over dst by src's alpha: 255 replaces, 0 keeps dst, others mix every
// channel (alpha included) correctly rounded.
uint32_t blend(uint32_t dst, uint32_t src);

void clear(Image& img, uint32_t c);                     // every pixel := c, no blending
void make_transparent(Image& img, uint32_t c);          // pixels with c's RGB get alpha 0
void pixel(Image& img, int x, int y, uint32_t c);
void span(Image& img, int x1, int x2, int y, uint32_t c);  // both ends inclusive, either order
void circle_outline(Image& img, int cx, int cy, int r, uint32_t c);  // aspect 1

// Copies src's rectangle `from` onto dst's rectangle `to` (corners inclusive).
// Sizes that differ are sampled nearest-neighbour: destination pixel k of n+1
// takes source pixel round(s1 - 0.499999 + k * (s2 - s1 + 0.999998) / n).
// Pixels whose source or destination lies outside its image are skipped.
void copy(Image& dst, Rect to, const Image& src, Rect from);

}  // namespace display
