#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "image.h"

namespace display {

// A TrueType font rasterised at an em size of s pixels, with rows s pixels
// high and every character advancing by the width of "W".
class Font;

// nullptr and a reason when the file is unreadable, not a font, or size > 2048.
std::unique_ptr<Font> load_font(const std::string& path, int size, std::string& reason);

// Cell size of a font; nullptr means the built-in 8 x 16 font.
int char_width(const Font* font);
int row_height(const Font* font);

// Prints text with its top-left corner at (x, y) in img's foreground over its
// background: loaded fonts map coverage from background (none) to foreground
// (full), alpha included, built-in glyph pixels are one or the other; the
// result is blended onto img. A background of 0x00000000 draws no box.
void print_text(Image& img, const Font* font, int x, int y, const std::string& text);

}  // namespace display
