#include "viewer/picture_choice.h"

#include <cctype>

std::string first_line(const std::string& clipboard) {
  size_t lf = clipboard.find('\n');
  if (lf == std::string::npos) return clipboard;
  std::string line = clipboard.substr(0, lf);
  if (!line.empty() && line.back() == '\r') line = line.substr(0, line.find('\r'));
  return line;
}

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> percent_decoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // No path holds a NUL byte: one would cut the name the system sees short.
    if (text[i] == '\0') return std::nullopt;
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    char c = char(hi * 16 + lo);
    if (c == '\0') return std::nullopt;
    out += c;
    i += 2;
  }
  return out;
}

}  // namespace

std::optional<std::string> file_uri_path(const std::string& clipboard) {
  const std::string scheme = "file://";
  size_t start = 0;
  while (start <= clipboard.size()) {
    size_t end = clipboard.find('\n', start);
    if (end == std::string::npos) end = clipboard.size();
    std::string line = clipboard.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    if (line.compare(0, scheme.size(), scheme) != 0) continue;

    // After the scheme comes the host, empty or "localhost", then the absolute path.
    std::string rest = line.substr(scheme.size());
    size_t slash = rest.find('/');
    if (slash == std::string::npos) return std::nullopt;
    std::string host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    return percent_decoded(rest.substr(slash));
  }
  return std::nullopt;
}

bool has_picture_ending(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ending = path.substr(path.size() - 4);
  for (char& c : ending) c = char(std::toupper(static_cast<unsigned char>(c)));
  return ending == ".JPG" || ending == ".PNG";
}

DefaultPicture default_picture(int seconds) {
  static const DefaultPicture table[] = {
      {"backdrop-1.png", 320}, {"backdrop-2.png", 338}, {"backdrop-3.png", 777},
      {"backdrop-4.png", 467}, {"backdrop-5.png", 535}, {"backdrop-6.png", 310},
  };
  int row = seconds / 10;
  if (row < 0) row = 0;
  if (row > 5) row = 5;
  return table[row];
}

float growth_size(float benchmark_mode, int desktop_width) {
  if (benchmark_mode == 1) return 10;
  if (desktop_width >= 2880) return 23;
  if (desktop_width >= 1920) return 14;
  // 1,650 and less, and the widths up to 1,919 too: the 1,792-pixel canvas of
  // the next size would not fit on them.
  return 10;
}
