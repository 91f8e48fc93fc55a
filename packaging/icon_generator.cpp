// Draws the suite's icon at the sizes of the hicolor theme: a magnifying lens
// over a bar chart on a dark tile, the viewer and the benchmark in one sign.
// Shapes are described in a unit square and sampled 4 x 4 times per pixel, so
// every size is drawn afresh, sharp and anti-aliased. The output is the same
// on every run.
//   icon_generator OUTPUT_DIR SIZE...   writes OUTPUT_DIR/quorvist-SIZE.png
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Rgba {
  float r, g, b, a;
};

constexpr Rgba transparent{0, 0, 0, 0};
constexpr Rgba tile_top{30, 58, 92, 1};
constexpr Rgba tile_bottom{14, 26, 46, 1};
constexpr Rgba bar_colour{236, 150, 40, 1};
constexpr Rgba glass{170, 210, 240, 0.28f};
constexpr Rgba rim{235, 240, 245, 1};
constexpr Rgba handle{210, 120, 8, 1};

constexpr float lens_x = 0.43f, lens_y = 0.43f, lens_r = 0.27f, rim_width = 0.055f;

bool in_rounded_square(float x, float y, float margin, float radius) {
  const float lo = margin + radius, hi = 1 - margin - radius;
  const float dx = std::max({lo - x, 0.0f, x - hi});
  const float dy = std::max({lo - y, 0.0f, y - hi});
  return x >= margin && x <= 1 - margin && y >= margin && y <= 1 - margin && dx * dx + dy * dy <= radius * radius;
}

float distance_to_segment(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
}

Rgba over(Rgba dst, Rgba src) {
  const float a = src.a + dst.a * (1 - src.a);
  if (a == 0) return transparent;
  auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

// The icon's colour at a point of the unit square, y growing downwards.
Rgba sample(float x, float y) {
  Rgba c = transparent;
  if (!in_rounded_square(x, y, 0.04f, 0.16f)) return c;
  c = {tile_top.r + (tile_bottom.r - tile_top.r) * y, tile_top.g + (tile_bottom.g - tile_top.g) * y,
       tile_top.b + (tile_bottom.b - tile_top.b) * y, 1};

  const float d = std::hypot(x - lens_x, y - lens_y);
  if (d < lens_r) {
    // Four rising bars seen through the glass.
    const float heights[] = {0.16f, 0.25f, 0.20f, 0.33f};
    for (int i = 0; i < 4; ++i) {
      const float left = 0.27f + i * 0.085f;
      if (x >= left && x < left + 0.06f && y > 0.60f - heights[i] && y < 0.60f) c = over(c, bar_colour);
    }
    c = over(c, glass);
  }
  if (distance_to_segment(x, y, 0.64f, 0.64f, 0.86f, 0.86f) < 0.055f) c = over(c, handle);
  if (std::fabs(d - lens_r) < rim_width / 2) c = over(c, rim);
  return c;
}

std::vector<uint8_t> draw(int size) {
  constexpr int sub = 4;
  std::vector<uint8_t> rgba(size_t(size) * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      // Premultiplied sums, so edges fade to transparent without a dark fringe.
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < sub; ++sy) {
        for (int sx = 0; sx < sub; ++sx) {
          const Rgba c = sample((px + (sx + 0.5f) / sub) / size, (py + (sy + 0.5f) / sub) / size);
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      }
      uint8_t* out = &rgba[(size_t(py) * size + px) * 4];
      out[0] = uint8_t(a > 0 ? std::lround(r / a) : 0);
      out[1] = uint8_t(a > 0 ? std::lround(g / a) : 0);
      out[2] = uint8_t(a > 0 ? std::lround(b / a) : 0);
      out[3] = uint8_t(std::lround(a / (sub * sub) * 255));
    }
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR SIZE...\n", argv[0]);
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > 1024) {
      std::fprintf(stderr, "%s: size %s is not from 1 to 1024\n", argv[0], argv[i]);
      return 2;
    }
    const std::string path = std::string(argv[1]) + "/quorvist-" + argv[i] + ".png";
    const std::vector<uint8_t> rgba = draw(size);
    if (!stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4)) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
      return 1;
    }
  }
  return 0;
}
