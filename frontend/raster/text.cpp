#include "frontend/raster/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "frontend/raster/raster.h"

namespace raster {

// Baked at build time from a TrueType font: 16 rows of 8 pixels per byte
// value, bit 7 the leftmost pixel.
extern const uint8_t builtin_glyphs[256][16];

namespace {

constexpr int max_font_size = 2048;

struct Glyph {
  bool rendered = false;
  int left = 0, top = 0;  // offset from the cell's top-left corner
  int w = 0, h = 0;
  std::vector<uint8_t> coverage;  // w * h, row by row
};

}  // namespace

struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<FT_Byte> file;  // FreeType reads glyphs from it on demand
  std::array<Glyph, 256> glyphs;

  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

Font::Font(std::unique_ptr<Face> face, int size, int advance, int baseline)
    : face_(std::move(face)), size_(size), advance_(advance), baseline_(baseline) {}

Font::~Font() = default;

namespace {

const Glyph& glyph_of(const Font& font, unsigned char byte) {
  Glyph& g = font.face().glyphs[byte];
  if (g.rendered) return g;
  g.rendered = true;
  FT_Face face = font.face().face;
  if (byte < 32 || (byte >= 127 && byte < 160)) return g;  // control bytes
  const FT_UInt index = FT_Get_Char_Index(face, byte);
  if (index == 0) return g;
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return g;
  const FT_Bitmap& bm = face->glyph->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
  g.w = int(bm.width);
  // A glyph that sticks out of its cell sideways (an anti-aliased fringe, a
  // wide letter of a proportional font) is moved back in as far as it fits;
  // what still sticks out is cut off when printed.
  g.left = std::max(0, std::min(face->glyph->bitmap_left, font.advance() - g.w));
  g.top = font.baseline() - face->glyph->bitmap_top;
  g.h = int(bm.rows);
  g.coverage.resize(size_t(g.w) * size_t(g.h));
  for (int y = 0; y < g.h; ++y) {
    const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
    std::copy(row, row + g.w, g.coverage.begin() + std::ptrdiff_t(y) * g.w);
  }
  return g;
}

// round((fg * c + bg * (255 - c)) / 255) for every channel.
uint32_t mix(uint32_t bg, uint32_t fg, uint32_t c) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t f = (fg >> shift) & 0xFF, b = (bg >> shift) & 0xFF;
    const uint32_t t = f * c + b * (255 - c) + 128;
    out |= ((t + (t >> 8)) >> 8) << shift;
  }
  return out;
}

}  // namespace

std::unique_ptr<Font> load_font(std::vector<unsigned char> file, const std::string& name, int size,
                                std::string& reason) {
  if (size < 1 || size > max_font_size) {
    reason = "font size " + std::to_string(size) + " is outside 1.." + std::to_string(max_font_size);
    return nullptr;
  }
  auto face = std::make_unique<Font::Face>();
  face->file = std::move(file);
  if (FT_Init_FreeType(&face->library) != 0) {
    face->library = nullptr;
    reason = "FreeType could not start";
    return nullptr;
  }
  if (FT_New_Memory_Face(face->library, face->file.data(), FT_Long(face->file.size()), 0, &face->face) != 0) {
    face->face = nullptr;
    reason = name + " is not a font FreeType can read";
    return nullptr;
  }
  FT_Face f = face->face;
  if (!FT_IS_SCALABLE(f)) {
    reason = name + " is not a scalable font";
    return nullptr;
  }
  if (FT_Set_Pixel_Sizes(f, 0, FT_UInt(size)) != 0) {
    reason = name + " cannot be set to " + std::to_string(size) + " pixels";
    return nullptr;
  }
  FT_Select_Charmap(f, FT_ENCODING_UNICODE);

  int advance = size / 2;
  if (FT_Load_Char(f, 'W', FT_LOAD_DEFAULT) == 0) advance = int((f->glyph->advance.x + 32) >> 6);
  advance = std::max(advance, 1);

  const double ascender = f->ascender, descender = f->descender;
  int baseline = int(std::lround(size * 0.8));
  if (ascender > 0 && ascender - descender > 0)
    baseline = int(std::nearbyint(size * ascender / (ascender - descender)));

  return std::make_unique<Font>(std::move(face), size, advance, baseline);
}

int char_width(const Font* font) { return font ? font->advance() : 8; }
int row_height(const Font* font) { return font ? font->size() : 16; }

void print_text(Image& img, int x, int y, std::string_view text, const TextStyle& style) {
  const Font* const font = style.font;
  const int64_t cw = char_width(font), rh = row_height(font);
  // The text's box, clipped to the image. Coverage is gathered there first
  // and then turned into colours and blended row by row.
  const int64_t bx1 = std::max<int64_t>(x, 0), by1 = std::max<int64_t>(y, 0);
  const int64_t bx2 = std::min<int64_t>(int64_t(x) + cw * int64_t(text.size()), img.w);
  const int64_t by2 = std::min<int64_t>(int64_t(y) + rh, img.h);
  if (bx1 >= bx2 || by1 >= by2) return;
  const int bw = int(bx2 - bx1), bh = int(by2 - by1);

  thread_local std::vector<uint8_t> coverage;
  coverage.assign(size_t(bw) * size_t(bh), 0);
  // Puts a glyph's coverage into the part of cell [cell_x, cell_x + cw) that
  // shows; the glyph's own box starts at (gx, gy).
  auto stamp = [&](int64_t cell_x, int64_t gx, int64_t gy, int gw, int gh, auto covered) {
    const int64_t x1 = std::max({gx, cell_x, bx1}), x2 = std::min({gx + gw, cell_x + cw, bx2});
    const int64_t y1 = std::max(gy, by1), y2 = std::min(gy + gh, by2);
    for (int64_t py = y1; py < y2; ++py) {
      uint8_t* row = coverage.data() + size_t(py - by1) * size_t(bw);
      for (int64_t px = x1; px < x2; ++px) row[px - bx1] = covered(int(px - gx), int(py - gy));
    }
  };

  const int64_t first = (bx1 - x) / cw, last = (bx2 - 1 - x) / cw;
  for (int64_t i = first; i <= last; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[size_t(i)]);
    const int64_t cell_x = int64_t(x) + i * cw;
    if (!font) {
      const uint8_t* rows = builtin_glyphs[byte];
      stamp(cell_x, cell_x, y, 8, 16, [rows](int gx, int gy) -> uint8_t { return (rows[gy] >> (7 - gx)) & 1 ? 255 : 0; });
      continue;
    }
    const Glyph& g = glyph_of(*font, byte);
    if (g.coverage.empty()) continue;
    const uint8_t* cov = g.coverage.data();
    const int gw = g.w;
    stamp(cell_x, cell_x + g.left, int64_t(y) + g.top, g.w, g.h, [cov, gw](int gx, int gy) { return cov[gy * gw + gx]; });
  }

  std::array<uint32_t, 256> colour;
  for (uint32_t c = 0; c < 256; ++c) colour[c] = mix(style.bg, style.fg, c);
  thread_local std::vector<uint32_t> row_colours;
  row_colours.resize(size_t(bw));
  for (int r = 0; r < bh; ++r) {
    const uint8_t* cov = coverage.data() + size_t(r) * size_t(bw);
    for (int i = 0; i < bw; ++i) row_colours[size_t(i)] = colour[cov[i]];
    blend_row(&img.at(int(bx1), int(by1) + r), row_colours.data(), bw);
  }
}

void print_piece(Image& img, TextCursor& cursor, std::string_view text, const TextStyle& style) {
  const int cw = char_width(style.font), rh = row_height(style.font);
  wrap_piece(cursor, text.size(), img.w / cw, [&](const TextRun& run) {
    print_text(img, (run.col - 1) * cw, (run.row - 1) * rh, text.substr(run.first, run.count), style);
  });
}

}  // namespace raster
