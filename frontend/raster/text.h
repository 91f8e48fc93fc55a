#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "raster/image.h"

namespace display {

// A TrueType font rasterised at an em size of s pixels, with rows s pixels
// high and every character advancing by the width of "W" (its hinted advance,
// rounded). The baseline sits at s * ascender / (ascender - descender) from
// the top of the row, so the font's own ascent and descent share the row in
// their proportion. Each character is drawn inside its cell (advance x s): a
// glyph that sticks out sideways is moved back in as far as it fits, and what
// still falls outside (deep descenders, tall accents, over-wide glyphs) is cut
// off, so neither neighbours nor rows overwrite each other. Bytes are
// read as Latin-1 code points; a byte the font has no glyph for, and every
// control byte, draws no glyph but still takes its cell. Glyphs are rendered
// once, on first use, and kept.
class Font {
 public:
  struct Face;  // FreeType's face and the rendered glyphs
  Font(std::unique_ptr<Face> face, int size, int advance, int baseline);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int size() const { return size_; }
  int advance() const { return advance_; }
  int baseline() const { return baseline_; }
  Face& face() const { return *face_; }

 private:
  std::unique_ptr<Face> face_;
  int size_, advance_, baseline_;
};

// nullptr and a reason when the size is outside 1..2048, or the file is
// unreadable or holds no scalable font.
std::unique_ptr<Font> load_font(const std::string& path, int size, std::string& reason);

// Cell size of a font; nullptr means the built-in 8 x 16 font, whose glyphs
// cover bytes 32..126 and 160..255.
int char_width(const Font* font);
int row_height(const Font* font);

// Prints text with its top-left corner at (x, y) in img's foreground over its
// background: loaded fonts map coverage c from background (c = 0) to
// foreground (c = 255), every channel alpha included, built-in glyph pixels
// are one or the other; each pixel of the text's box (its cells) is then
// blended onto img once. A background of 0x00000000 draws no box.
void print_text(Image& img, const Font* font, int x, int y, const std::string& text);

}  // namespace display
