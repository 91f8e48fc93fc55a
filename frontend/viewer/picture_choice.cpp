#include "frontend/viewer/picture_choice.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace viewer {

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

constexpr std::string_view file_scheme = "file://";

// The text's lines without their line feeds, each also without one carriage
// return before its line feed (text/uri-list ends its lines in both).
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// A URI as RFC 3986 writes one: a scheme (a letter, then letters, digits, "+",
// "-" or "."), a ":", and no blank or control character anywhere. Bytes above
// 127 pass, for names a file manager leaves unencoded.
bool is_uri(const std::string& line) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(line[0])))
    return false;
  for (size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  for (const char ch : line) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c <= ' ' || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> file_uri_path(const std::string& clipboard) {
  const std::vector<std::string> lines = lines_of(clipboard);
  // A file manager's copy names its action first; without that header, only a
  // text that is nothing but URIs (text/uri-list, "#" lines being comments)
  // is taken as one, so a note that merely mentions a file stays a note.
  const bool file_manager_copy = lines.size() >= 2 && lines[0] == "x-special/nautilus-clipboard" &&
                                 (lines[1] == "copy" || lines[1] == "cut");
  const std::string* first_file_uri = nullptr;
  for (size_t i = file_manager_copy ? 2 : 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || (!file_manager_copy && line[0] == '#')) continue;
    if (!is_uri(line)) return std::nullopt;
    if (!first_file_uri && line.compare(0, file_scheme.size(), file_scheme) == 0) first_file_uri = &line;
  }
  if (!first_file_uri) return std::nullopt;

  // After the scheme comes the host, empty or "localhost", then the absolute path.
  const std::string rest = first_file_uri->substr(file_scheme.size());
  const size_t slash = rest.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::string host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  return percent_decoded(rest.substr(slash));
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

namespace {

// A relative command-line path names a file in the program's folder, or else
// one in the folder the user started from.
std::string command_line_candidate(const std::string& command_line, const std::string& start_directory,
                                   const std::function<bool(const std::string&)>& file_exists) {
  if (command_line[0] == '/' || start_directory.empty() || file_exists(command_line)) return command_line;
  std::string from_start = start_directory + "/" + command_line;
  return file_exists(from_start) ? from_start : command_line;
}

}  // namespace

PictureChoice choose_picture(const std::string& command_line, const std::string& clipboard,
                             const std::string& start_directory,
                             const std::function<bool(const std::string&)>& file_exists) {
  PictureChoice choice;
  if (!command_line.empty()) {
    choice.candidate = command_line_candidate(command_line, start_directory, file_exists);
  } else {
    choice.candidate = first_line(clipboard);
    if (!file_exists(choice.candidate)) {
      if (auto path = file_uri_path(clipboard)) choice.candidate = *path;
    }
  }
  choice.names_file = file_exists(choice.candidate);
  choice.opens_viewer = choice.names_file && has_picture_ending(choice.candidate);
  return choice;
}

}  // namespace viewer
