#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/raster/image.h"

namespace raster {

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

// The font in a font file's bytes, which it keeps (FreeType reads glyphs
// from them on demand); name says which file in a reason. nullptr and a
// reason when the size is outside 1..2048 or the bytes hold no scalable font.
std::unique_ptr<Font> load_font(std::vector<unsigned char> file, const std::string& name, int size,
                                std::string& reason);

// Cell size of a font; nullptr means the built-in 8 x 16 font, whose glyphs
// cover bytes 32..126 and 160..255.
int char_width(const Font* font);
int row_height(const Font* font);

// What text is drawn with: a font (nullptr for the built-in one), the colour
// of a fully covered pixel (fg) and that of an uncovered one (bg).
struct TextStyle {
  const Font* font;
  uint32_t fg, bg;
};

// Prints text with its top-left corner at (x, y): loaded fonts map coverage c
// from background (c = 0) to foreground (c = 255), every channel alpha
// included, built-in glyph pixels are one or the other; each pixel of the
// text's box (its cells) is then blended onto img once. A background of
// 0x00000000 draws no box.
void print_text(Image& img, int x, int y, std::string_view text, const TextStyle& style);

// Where Print puts the next character: a text row and column, both from 1.
struct TextCursor {
  int row = 1, col = 1;
};

inline void end_line(TextCursor& cursor) {
  ++cursor.row;
  cursor.col = 1;
}

// The part of a piece of text that lands on one row: `count` characters from
// index `first`, the first of them at the cursor position (row, col).
struct TextRun {
  int row, col;
  size_t first, count;
};

// Lays out a piece of `length` characters from the cursor on rows `columns`
// characters wide (a row narrower than one character still takes one): a
// piece longer than the room left in its row starts on the next row, unless
// the cursor stands at column 1; what does not fit a row goes on at column 1
// of the next. Calls put(TextRun) for each row's part, in order, and leaves
// the cursor just after the piece, possibly past the row's last column. An
// empty piece changes nothing.
template <typename Put>
void wrap_piece(TextCursor& cursor, size_t length, int columns, Put&& put) {
  if (length == 0) return;
  const size_t width = size_t(std::max(columns, 1));
  size_t room = cursor.col >= 1 && size_t(cursor.col) <= width ? width - size_t(cursor.col) + 1 : 0;
  if (length > room && cursor.col != 1) {
    end_line(cursor);
    room = width;
  }
  for (size_t done = 0;;) {
    const size_t n = std::min(room, length - done);
    put(TextRun{cursor.row, cursor.col, done, n});
    done += n;
    if (done == length) {
      cursor.col += int(n);
      return;
    }
    end_line(cursor);
    room = width;
  }
}

// Print: the piece at the cursor, laid out by wrap_piece in the style's
// character cells over img's width, each row's part drawn as print_text.
void print_piece(Image& img, TextCursor& cursor, std::string_view text, const TextStyle& style);

}  // namespace raster
