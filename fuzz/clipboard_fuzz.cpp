// Any bytes as the clipboard's text: the picture path candidate, the file
// manager's URI and the picture ending test.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/viewer/picture_choice.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The text before the first line feed, then before its first carriage return
// if it ends in one; all of the text when it holds no line feed.
std::string candidate(const std::string& text) {
  const size_t lf = text.find('\n');
  if (lf == std::string::npos) return text;
  std::string line = text.substr(0, lf);
  if (!line.empty() && line[line.size() - 1] == '\r') line.erase(line.find('\r'));
  return line;
}

bool picture_ending(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end;
  for (size_t i = path.size() - 4; i < path.size(); ++i)
    end += char(std::toupper(static_cast<unsigned char>(path[i])));
  return end == ".JPG" || end == ".PNG";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string first = viewer::first_line(text);
  check(first == candidate(text));
  check(viewer::has_picture_ending(text) == picture_ending(text));
  check(viewer::has_picture_ending(first) == picture_ending(first));
  if (const std::optional<std::string> path = viewer::file_uri_path(text)) {
    // A local absolute path, and no path holds a NUL byte.
    check(!path->empty() && (*path)[0] == '/');
    check(path->find('\0') == std::string::npos);
    check(text.find("file://") != std::string::npos);
  }
  return 0;
}
