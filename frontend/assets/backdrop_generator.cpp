// Paints the six default pictures of benchmark mode: calm, mid-dark, cool-toned
// scenes that red and orange report text stands out against. Each is 2,048
// pixels wide and 1,000 rows taller than the row the view starts at, so the
// view can scroll in both directions. The output is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr int picture_width = 2048;
constexpr int rows_below_offset = 1000;
constexpr float pi = 3.14159265f;

struct Colour {
  float r, g, b;
};

Colour mix(Colour a, Colour b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour add(Colour a, Colour b, float k) { return {a.r + b.r * k, a.g + b.g * k, a.b + b.b * k}; }

float smoothstep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A repeatable pseudo-random value in [0, 1) for integer coordinates.
float hash(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return float(h & 0xFFFFFF) / float(0x1000000);
}

// Night sky: navy to indigo, two soft nebulae and sparse stars.
Colour night_sky(float x, float y, int ix, int iy) {
  Colour c = mix({14, 20, 52}, {52, 34, 88}, y);
  float n1 = std::exp(-((x - 0.3f) * (x - 0.3f) * 18 + (y - 0.35f) * (y - 0.35f) * 30));
  float n2 = std::exp(-((x - 0.75f) * (x - 0.75f) * 10 + (y - 0.7f) * (y - 0.7f) * 22));
  c = add(c, {40, 70, 120}, 0.6f * n1);
  c = add(c, {70, 40, 110}, 0.5f * n2);
  float star = hash(ix, iy, 1);
  if (star > 0.9992f) c = mix(c, {225, 230, 255}, 0.5f + 0.5f * hash(ix, iy, 2));
  return c;
}

// Sea: teal depths under layered swells.
Colour sea(float x, float y, int, int) {
  Colour c = mix({20, 70, 90}, {8, 28, 48}, y);
  for (int k = 1; k <= 4; ++k) {
    float wave = std::sin(x * pi * 2 * (1.5f + k) + y * 9 * k + k) * 0.5f + 0.5f;
    float band = std::sin(y * pi * (10 + 6 * k) + 3 * std::sin(x * pi * 3 + k)) * 0.5f + 0.5f;
    c = add(c, {20, 45, 50}, 0.12f * wave * band);
  }
  return c;
}

// Mountains: ridges fading into a hazy slate sky.
Colour mountains(float x, float y, int, int) {
  Colour c = mix({60, 78, 104}, {86, 96, 120}, y * 2);
  const Colour ridge[] = {{48, 60, 84}, {36, 46, 68}, {24, 32, 52}, {14, 20, 36}};
  for (int k = 0; k < 4; ++k) {
    float top = 0.25f + 0.17f * k + 0.06f * std::sin(x * pi * (2.3f + k) + k * 1.7f) +
                0.025f * std::sin(x * pi * (9.1f + 3 * k) + k);
    c = mix(c, ridge[k], smoothstep(top, top + 0.004f, y));
  }
  return c;
}

// Aurora: curtains of green and blue light over a dark spruce sky.
Colour aurora(float x, float y, int, int) {
  Colour c = mix({10, 24, 34}, {18, 40, 48}, y);
  for (int k = 0; k < 3; ++k) {
    float centre = 0.3f + 0.12f * k + 0.08f * std::sin(x * pi * (1.6f + 0.7f * k) + 2 * k);
    float d = (y - centre) / (0.05f + 0.02f * k);
    float glow = std::exp(-d * d) * (0.6f + 0.4f * std::sin(x * pi * 40 + 5 * std::sin(x * pi * 3)));
    c = add(c, k == 1 ? Colour{30, 90, 140} : Colour{30, 130, 100}, 0.55f * glow);
  }
  return c;
}

// Bokeh: soft discs of light on deep violet.
Colour bokeh(float x, float y, int, int) {
  Colour c = mix({40, 22, 62}, {16, 14, 40}, (x + y) * 0.5f);
  for (int k = 0; k < 40; ++k) {
    float cx = hash(k, 0, 5), cy = hash(k, 1, 5), r = 0.02f + 0.05f * hash(k, 2, 5);
    float dx = (x - cx) * 1.4f, dy = y - cy;
    if (std::fabs(dx) > r || std::fabs(dy) > r) continue;
    float inside = 1 - smoothstep(r * 0.9f, r, std::sqrt(dx * dx + dy * dy));
    Colour light = hash(k, 3, 5) < 0.5f ? Colour{70, 60, 140} : Colour{40, 80, 130};
    c = mix(c, light, 0.25f * inside);
  }
  return c;
}

// Slate: a quiet diagonal weave in blue-grey.
Colour slate(float x, float y, int, int) {
  Colour c = mix({44, 54, 70}, {28, 34, 50}, y);
  float a = std::sin((x * 1.4f + y) * pi * 30) * 0.5f + 0.5f;
  float b = std::sin((x * 1.4f - y) * pi * 30) * 0.5f + 0.5f;
  float vignette = 1 - 0.35f * ((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f)) * 4;
  c = add(c, {14, 18, 24}, 0.6f * a * b);
  return {c.r * vignette, c.g * vignette, c.b * vignette};
}

using Painter = Colour (*)(float x, float y, int ix, int iy);

struct Backdrop {
  const char* file;
  int offset;  // the row benchmark mode starts the view at
  Painter paint;
};

const Backdrop backdrops[] = {
    {"backdrop-1.png", 320, night_sky}, {"backdrop-2.png", 338, sea},
    {"backdrop-3.png", 777, mountains}, {"backdrop-4.png", 467, aurora},
    {"backdrop-5.png", 535, bokeh},     {"backdrop-6.png", 310, slate},
};

// A 4 x 4 ordered dither keeps the long gradients from banding.
float dither(int x, int y) {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (bayer[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f;
}

uint8_t channel(float v, float d) { return uint8_t(std::clamp(std::lround(v + d), 0L, 255L)); }

bool write_backdrop(const std::string& folder, const Backdrop& b) {
  const int w = picture_width, h = b.offset + rows_below_offset;
  std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = &rgb[size_t(y) * size_t(w) * 3];
    for (int x = 0; x < w; ++x) {
      Colour c = b.paint(float(x) / float(w), float(y) / float(h), x, y);
      float d = dither(x, y);
      row[3 * x] = channel(c.r, d);
      row[3 * x + 1] = channel(c.g, d);
      row[3 * x + 2] = channel(c.b, d);
    }
  }
  const std::string path = folder + "/" + b.file;
  if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
    std::fprintf(stderr, "backdrop_generator: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: backdrop_generator OUTPUT_FOLDER\n");
    return 2;
  }
  stbi_write_png_compression_level = 4;  // build speed over a few kilobytes
  for (const Backdrop& b : backdrops)
    if (!write_backdrop(argv[1], b)) return 1;
  return 0;
}
