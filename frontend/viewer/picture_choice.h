#pragma once
#include <optional>
#include <string>

// The clipboard's first line: the text before the first line feed, then before
// the first carriage return. A text without a line feed is kept whole.
std::string first_line(const std::string& clipboard);

// The local path of the first "file://" URI line of a clipboard (a file copied
// in a file manager), percent-decoded; nothing when there is no such line or
// its URI names another host or cannot be decoded.
std::optional<std::string> file_uri_path(const std::string& clipboard);

// Whether the last four characters, upper-cased, are ".JPG" or ".PNG".
bool has_picture_ending(const std::string& path);

// The default picture for the seconds of the clock and the first row to show.
struct DefaultPicture {
  const char* file;
  float offset;
};
DefaultPicture default_picture(int seconds);

// MAXX, the growth size: the final canvas is (MAXX + 2) * 112 by MAXX * 70.
float growth_size(float benchmark_mode, int desktop_width);
