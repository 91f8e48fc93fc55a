#include "frontend/raster/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "frontend/raster/sampling.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace raster {
namespace {

// Eight pixels as one vector (GCC and Clang vector extensions): the same
// arithmetic as blend, which is exact for alpha 0 and 255 too (255 gives
// src, 0 gives dst), so a block needs no branch per pixel.
typedef uint32_t u32x8 __attribute__((vector_size(32)));

inline void blend8(u32x8& dst, const u32x8& src) {
  const u32x8 a = src >> 24, na = 255 - a, s = src | 0xFF000000u;
  u32x8 rb = (s & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * na + 0x00800080u;
  u32x8 ag = ((s >> 8) & 0x00FF00FFu) * a + ((dst >> 8) & 0x00FF00FFu) * na + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  dst = rb | ag;
}

// One colour over n pixels: the source's share of the mix is the same for
// every pixel, so it is computed once.
void blend_fill(uint32_t* d, int n, uint32_t c) {
  const uint32_t a = c >> 24;
  if (a == 255) {
    std::fill(d, d + n, c);
    return;
  }
  if (a == 0) return;
  const uint32_t na = 255 - a;
  const uint32_t s = c | 0xFF000000u;
  const uint32_t rb_src = (s & 0x00FF00FFu) * a + 0x00800080u;
  const uint32_t ag_src = ((s >> 8) & 0x00FF00FFu) * a + 0x00800080u;
  for (int i = 0; i < n; ++i) {
    uint32_t rb = (d[i] & 0x00FF00FFu) * na + rb_src;
    uint32_t ag = ((d[i] >> 8) & 0x00FF00FFu) * na + ag_src;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    d[i] = rb | ag;
  }
}

// The destination pixels of one axis that land inside dst and take a source
// pixel inside src: d_first..d_last (d_first > d_last when none). Sampling is
// monotonic, so those pixels are one contiguous run.
struct AxisRun {
  int64_t d_first = 0, d_last = -1;
};

AxisRun clip_axis(int64_t d1, int64_t d2, int64_t s1, int64_t s2, int dst_size, int src_size) {
  AxisRun run;
  const int64_t n = d2 - d1;
  int64_t k_first = std::max<int64_t>(0, -d1);
  int64_t k_last = std::min<int64_t>(n, int64_t(dst_size) - 1 - d1);
  if (n == s2 - s1) {
    // Pixel for pixel: source s1 + k.
    k_first = std::max(k_first, -s1);
    k_last = std::min(k_last, int64_t(src_size) - 1 - s1);
  } else {
    while (k_first <= k_last && sample(k_first, n, s1, s2) < 0) ++k_first;
    while (k_first <= k_last && sample(k_last, n, s1, s2) >= src_size) --k_last;
  }
  run.d_first = d1 + k_first;
  run.d_last = d1 + k_last;
  return run;
}

void order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

}  // namespace

// Eight pixels a step: a step of opaque pixels is a plain copy, one of
// transparent pixels is skipped, any other is mixed as a vector.
void blend_row_portable(uint32_t* d, const uint32_t* s, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    u32x8 src, dst;
    std::memcpy(&src, s + i, sizeof src);
    // AND and OR of the eight alphas, folded in halves.
    uint64_t q[4];
    std::memcpy(q, &src, sizeof q);
    uint64_t all = (q[0] & q[1]) & (q[2] & q[3]), any = (q[0] | q[1]) | (q[2] | q[3]);
    all &= all >> 32;
    any |= any >> 32;
    if ((all >> 24 & 0xFF) == 255) {
      std::memcpy(d + i, &src, sizeof src);
    } else if ((any >> 24 & 0xFF) != 0) {
      std::memcpy(&dst, d + i, sizeof dst);
      blend8(dst, src);
      std::memcpy(d + i, &dst, sizeof dst);
    }
  }
  for (; i < n; ++i) d[i] = blend(d[i], s[i]);
}

namespace {

#if defined(__x86_64__)
// The same with the alpha tests as single vector compares: a canvas copy of an
// opaque picture then runs at the speed of a plain copy.
__attribute__((target("avx2"))) void blend_row_avx2(uint32_t* d, const uint32_t* s, int n) {
  const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i opaque = _mm256_cmpeq_epi32(_mm256_and_si256(src, alpha), alpha);
    if (_mm256_movemask_epi8(opaque) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), src);
    } else if (!_mm256_testz_si256(src, alpha)) {
      u32x8 v, dst;
      std::memcpy(&v, &src, sizeof v);
      std::memcpy(&dst, d + i, sizeof dst);
      blend8(dst, v);
      std::memcpy(d + i, &dst, sizeof dst);
    }
  }
  for (; i < n; ++i) d[i] = blend(d[i], s[i]);
}
#endif

using BlendRow = void (*)(uint32_t*, const uint32_t*, int);

BlendRow pick_blend_row() {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) return blend_row_avx2;
#endif
  return blend_row_portable;
}

const BlendRow blend_row_for_this_processor = pick_blend_row();

}  // namespace

void blend_row(uint32_t* d, const uint32_t* s, int n) { blend_row_for_this_processor(d, s, n); }

void clear(Image& img, uint32_t c) { std::fill(img.px.begin(), img.px.end(), c); }

// Built also for AVX2: the loop is a compare and a select, eight pixels a step.
__attribute__((target_clones("avx2", "default"))) void make_transparent(Image& img, uint32_t c) {
  const uint32_t key = c & 0x00FFFFFFu;
  for (uint32_t& p : img.px) {
    const uint32_t rgb = p & 0x00FFFFFFu;
    p = rgb == key ? rgb : p;
  }
}

void pixel(Image& img, int x, int y, uint32_t c) {
  if (x < 0 || y < 0 || x >= img.w || y >= img.h) return;
  uint32_t& p = img.at(x, y);
  p = blend(p, c);
}

void span(Image& img, int x1, int x2, int y, uint32_t c) {
  if (y < 0 || y >= img.h) return;
  order(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, img.w - 1);
  if (x1 > x2) return;
  blend_fill(&img.at(x1, y), x2 - x1 + 1, c);
}

void circle_outline(Image& img, int cx, int cy, int r, uint32_t c) {
  r = std::abs(r);
  // (±a, ±b) without repeats when a or b is 0.
  auto plot4 = [&](int a, int b) {
    pixel(img, cx + a, cy + b, c);
    if (a != 0) pixel(img, cx - a, cy + b, c);
    if (b != 0) pixel(img, cx + a, cy - b, c);
    if (a != 0 && b != 0) pixel(img, cx - a, cy - b, c);
  };
  // Midpoint circle over the octant x >= y; each (x, y) there has its own y,
  // and its mirror (y, x) is a distinct pixel unless x == y.
  int x = r, y = 0, d = 1 - r;
  while (x >= y) {
    plot4(x, y);
    if (x != y) plot4(y, x);
    ++y;
    if (d < 0) {
      d += 2 * y + 1;
    } else {
      --x;
      d += 2 * (y - x) + 1;
    }
  }
}

void copy(Image& dst, Rect to, const Image& src, Rect from) {
  if (&dst == &src) {
    const Image snapshot = src;
    copy(dst, to, snapshot, from);
    return;
  }
  order(to.x1, to.x2);
  order(to.y1, to.y2);
  order(from.x1, from.x2);
  order(from.y1, from.y2);
  if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;

  const AxisRun cols = clip_axis(to.x1, to.x2, from.x1, from.x2, dst.w, src.w);
  const AxisRun rows = clip_axis(to.y1, to.y2, from.y1, from.y2, dst.h, src.h);
  if (cols.d_first > cols.d_last || rows.d_first > rows.d_last) return;

  const int64_t nx = int64_t(to.x2) - to.x1, ny = int64_t(to.y2) - to.y1;
  const int width = int(cols.d_last - cols.d_first + 1);
  const int x0 = int(cols.d_first);
  const bool same_width = nx == int64_t(from.x2) - from.x1;

  // The column map and the sampled row are built once per call and per
  // source row; thread_local keeps them from being reallocated every call.
  thread_local std::vector<int> col_map;
  thread_local std::vector<uint32_t> sampled;
  int src_x0 = 0;
  if (same_width) {
    src_x0 = int(from.x1 + (x0 - to.x1));
  } else {
    col_map.resize(size_t(width));
    for (int i = 0; i < width; ++i) col_map[size_t(i)] = int(sample(x0 + i - int64_t(to.x1), nx, from.x1, from.x2));
    sampled.resize(size_t(width));
  }

  int64_t sampled_row = -1;
  for (int64_t y = rows.d_first; y <= rows.d_last; ++y) {
    const int64_t sy = sample(y - to.y1, ny, from.y1, from.y2);
    const uint32_t* src_row = src.px.data() + size_t(sy) * size_t(src.w);
    uint32_t* dst_row = dst.px.data() + size_t(y) * size_t(dst.w) + size_t(x0);
    if (same_width) {
      blend_row(dst_row, src_row + src_x0, width);
      continue;
    }
    if (sy != sampled_row) {
      for (int i = 0; i < width; ++i) sampled[size_t(i)] = src_row[col_map[size_t(i)]];
      sampled_row = sy;
    }
    blend_row(dst_row, sampled.data(), width);
  }
}

}  // namespace raster
