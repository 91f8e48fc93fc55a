#pragma once
#include <functional>
#include <optional>
#include <string>

namespace viewer {

// The clipboard's first line: the text before the first line feed, then before
// the first carriage return. A text without a line feed is kept whole.
std::string first_line(const std::string& clipboard);

// The local path, percent-decoded, of the first "file://" URI of a clipboard
// that holds a file manager's copy ("x-special/nautilus-clipboard", then
// "copy" or "cut", then URI lines) or nothing but URIs (text/uri-list: every
// line that is not empty and not a "#" comment is a URI). Nothing for any other
// text, nor when that URI names another host or cannot be decoded.
std::optional<std::string> file_uri_path(const std::string& clipboard);

// Whether the last four characters, upper-cased, are ".JPG" or ".PNG".
bool has_picture_ending(const std::string& path);

// The picture the program shows, chosen once from what it was started with.
struct PictureChoice {
  std::string candidate;      // GETFIRSTLINEOFCLP, the path as the program opens it
  bool names_file = false;    // the candidate names a regular file
  bool opens_viewer = false;  // one with a picture ending: picture-viewer mode, else benchmark mode
};

// The lookup rule. The candidate is the command line if there is one, else
// the clipboard's first line. A relative command-line path that names nothing
// in the program's folder but a file in the folder the user started from
// (start_directory, "" when unknown) means that file; a clipboard whose first
// line names no file may carry a file manager's URI. file_exists looks a path
// up as the program does, a relative one in the program's folder.
PictureChoice choose_picture(const std::string& command_line, const std::string& clipboard,
                             const std::string& start_directory,
                             const std::function<bool(const std::string&)>& file_exists);

// The default picture for the seconds of the clock and the first row to show.
struct DefaultPicture {
  const char* file;
  float offset;
};
DefaultPicture default_picture(int seconds);

// MAXX, the growth size: the final canvas is (MAXX + 2) * 112 by MAXX * 70.
float growth_size(float benchmark_mode, int desktop_width);

}  // namespace viewer
