#include "frontend/raster/lens.h"

#include <algorithm>
#include <utility>

#include "frontend/raster/raster.h"
#include "frontend/raster/sampling.h"

namespace raster {

LensMask lens_mask(const Image& mask, int size) {
  LensMask m;
  m.size = size;
  m.mask_h = mask.h;
  if (size <= 0 || mask.w <= 0 || mask.h <= 0) return m;
  std::vector<int> cols(size_t(size), 0);
  for (int i = 0; i < size; ++i) cols[size_t(i)] = int(sample(i, size - 1, 0, mask.w - 1));
  m.row_start.reserve(size_t(mask.h) + 1);
  for (int r = 0; r < mask.h; ++r) {
    m.row_start.push_back(m.runs.size());
    const uint32_t* row = mask.px.data() + size_t(r) * size_t(mask.w);
    int first = 0;
    uint32_t colour = row[cols[0]];
    for (int i = 1; i < size; ++i) {
      const uint32_t c = row[cols[size_t(i)]];
      if (c == colour) continue;
      m.runs.push_back({first, i - 1, colour});
      first = i;
      colour = c;
    }
    m.runs.push_back({first, size - 1, colour});
  }
  m.row_start.push_back(m.runs.size());
  return m;
}

void draw_lens(Image& dst, int x, int y, const Image& src, Rect from, const LensMask& mask, uint32_t see_through) {
  if (&dst == &src) {
    const Image snapshot = src;
    draw_lens(dst, x, y, snapshot, from, mask, see_through);
    return;
  }
  const int size = mask.size;
  if (size <= 0 || mask.mask_h <= 0 || src.w <= 0 || src.h <= 0) return;
  if (from.x1 > from.x2) std::swap(from.x1, from.x2);
  if (from.y1 > from.y2) std::swap(from.y1, from.y2);

  // The lens's columns i0..i1 and rows j0..j1 land on dst.
  const int i0 = int(std::max<int64_t>(0, -int64_t(x)));
  const int i1 = int(std::min<int64_t>(size - 1, int64_t(dst.w) - 1 - x));
  const int j0 = int(std::max<int64_t>(0, -int64_t(y)));
  const int j1 = int(std::min<int64_t>(size - 1, int64_t(dst.h) - 1 - y));
  if (i0 > i1 || j0 > j1) return;
  const size_t n = size_t(i1 - i0 + 1);
  const uint32_t key = see_through & 0x00FFFFFFu;

  // The lens columns as runs that sample one column of src each (-1: outside
  // src), so a magnified row takes each of its src pixels once. Per sampled
  // row, the lens pixels after the copy from src (a blend onto transparent
  // black), and the same with the see-through colour applied, for where the
  // mask leaves the lens as it is.
  struct Column {
    size_t first, count;
    int src;
  };
  thread_local std::vector<Column> columns;
  thread_local std::vector<uint32_t> picture, picture_see_through;
  columns.clear();
  for (size_t k = 0; k < n; ++k) {
    int64_t c = sample(int64_t(i0) + int64_t(k), size - 1, from.x1, from.x2);
    if (c < 0 || c >= src.w) c = -1;
    if (!columns.empty() && columns.back().src == int(c))
      ++columns.back().count;
    else
      columns.push_back({k, 1, int(c)});
  }
  picture.resize(n);
  picture_see_through.resize(n);

  constexpr int64_t none = -2;  // no row built yet; -1 is a row outside src
  int64_t built = none;
  for (int j = j0; j <= j1; ++j) {
    int64_t sy = sample(j, size - 1, from.y1, from.y2);
    if (sy < 0 || sy >= src.h) sy = -1;
    if (sy != built) {
      const uint32_t* src_row = sy < 0 ? nullptr : src.px.data() + size_t(sy) * size_t(src.w);
      for (const Column& c : columns) {
        const uint32_t p = src_row && c.src >= 0 ? blend(0u, src_row[c.src]) : 0u;
        std::fill_n(picture.data() + c.first, c.count, p);
        std::fill_n(picture_see_through.data() + c.first, c.count, (p & 0x00FFFFFFu) == key ? p & 0x00FFFFFFu : p);
      }
      built = sy;
    }

    const int64_t my = sample(j, size - 1, 0, mask.mask_h - 1);
    uint32_t* out = dst.px.data() + size_t(y + j) * size_t(dst.w) + size_t(x + i0);
    for (size_t r = mask.row_start[size_t(my)]; r < mask.row_start[size_t(my) + 1]; ++r) {
      const LensMask::Run& run = mask.runs[r];
      const int a = std::max(run.first, i0), b = std::min(run.last, i1);
      if (a > b) continue;
      const size_t k = size_t(a - i0), len = size_t(b - a + 1);
      const uint32_t m = run.colour;
      const uint32_t alpha = m >> 24;
      if (alpha == 0) {
        // The mask leaves the lens as src made it.
        blend_row(out + k, picture_see_through.data() + k, int(len));
      } else if (alpha == 255) {
        // The mask replaces the lens: shown unless it is the see-through colour.
        if ((m & 0x00FFFFFFu) != key) std::fill(out + k, out + k + len, m);
      } else {
        for (size_t t = k; t < k + len; ++t) {
          uint32_t lens = blend(picture[t], m);
          if ((lens & 0x00FFFFFFu) == key) lens &= 0x00FFFFFFu;
          out[t] = blend(out[t], lens);
        }
      }
    }
  }
}

}  // namespace raster
