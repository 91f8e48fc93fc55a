#include "results/record/visible_text.h"

#include <cstdio>

namespace {

// Code points from the two-byte and three-byte UTF-8 forms that a terminal
// or a text renderer obeys instead of showing.
bool hidden_code_point(unsigned code) {
  // C1 controls arrive as two-byte forms (C2 80 to C2 9F); the bidirectional ranges arrive as
  // three-byte forms.
  return (code >= 0x80 && code <= 0x9f) || (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

std::string escaped(const char* form, unsigned code) {
  char text[16];
  std::snprintf(text, sizeof text, form, code);
  return text;
}

}  // namespace

std::string visible(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) {
      out += escaped("\\x%02x", byte);
      continue;
    }
    if ((byte & 0xe0) == 0xc0 && i + 1 < text.size()) {
      const unsigned code = ((byte & 0x1fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3fu);
      if (hidden_code_point(code)) {
        out += escaped("\\u%04x", code);
        ++i;
        continue;
      }
    }
    // The length is read from the lead byte's mask alone, which relies on the input being valid
    // UTF-8.
    if ((byte & 0xf0) == 0xe0 && i + 2 < text.size()) {
      const unsigned code = ((byte & 0x0fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3fu) << 6) |
                            (static_cast<unsigned char>(text[i + 2]) & 0x3fu);
      if (hidden_code_point(code)) {
        out += escaped("\\u%04x", code);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}
