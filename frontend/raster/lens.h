#pragma once
#include <cstdint>
#include <vector>

#include "frontend/raster/image.h"

// The magnifier's lens drawn in one pass over the destination.
namespace raster {

// A mask scaled to size x size as copy scales it, kept as runs of equal
// pixels: for each row of the mask, the runs of the scaled row, in the
// square's columns. Building it reads every scaled pixel once; a lens drawn
// through it then works run by run, so the mask costs nothing per pixel.
struct LensMask {
  struct Run {
    int first, last;  // columns of the square, inclusive
    uint32_t colour;
  };
  int size = 0;
  int mask_h = 0;
  std::vector<size_t> row_start;  // the runs of mask row r are runs[row_start[r]] up to runs[row_start[r + 1]]
  std::vector<Run> runs;
};
LensMask lens_mask(const Image& mask, int size);

// Draws the pixels these steps leave on dst, without the size x size lens
// image they go through (size being mask.size): a lens image of 0x00000000;
// src's rectangle `from` copied onto the whole lens; the mask copied onto the
// whole lens; the pixels of the lens with see_through's red, green and blue
// made transparent; the lens copied unscaled onto dst with its top-left
// corner at (x, y). Every copy scales, clips and blends as copy does. Only
// lens pixels that land on dst are worked out, and lens rows that sample the
// same row of src share its sampled pixels.
void draw_lens(Image& dst, int x, int y, const Image& src, Rect from, const LensMask& mask, uint32_t see_through);

}  // namespace raster
