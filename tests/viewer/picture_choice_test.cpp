/*
 * Table-driven checks of the picture-choice helpers: cutting the clipboard's first line, turning a
 * file-manager or URI-list clipboard into a local path, recognising picture file endings, picking
 * the default picture from the clock's seconds, and choosing the growth size from benchmark mode
 * and desktop width. Each test walks a const array of cases and streams the input into the failure
 * message, so a failing row names itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frontend/viewer/picture_choice.h"

namespace viewer {
namespace {

// The cut happens in two steps and the order matters: the text is first ended at its first line
// feed, then what is left is ended at its first carriage return. So "a\rb\r\nc" becomes "a\rb\r"
// and then "a", while a text with no line feed is never cut at all.
TEST(PictureChoice, FirstLineOfTheClipboard) {
  struct Case {
    std::string clipboard, line;
  };
  const Case cases[] = {
      {"", ""},
      {"cat.png", "cat.png"},
      {"cat.png\r\nmore text", "cat.png"},
      {"cat.png\nmore text", "cat.png"},
      {"cat.png\r", "cat.png\r"},  // no line feed: kept whole
      {"a\rb\r\nc", "a"},          // cut again at the first carriage return
      {"\nsecond", ""},
      {"/abs/dir/My Pic.PNG\n", "/abs/dir/My Pic.PNG"},
  };
  for (const auto& c : cases) EXPECT_EQ(first_line(c.clipboard), c.line) << c.clipboard;
}

TEST(PictureChoice, FileManagerUris) {
  struct Case {
    std::string clipboard;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"x-special/nautilus-clipboard\ncopy\nfile:///home/u/My%20Pictures/cat.png\n",
       "/home/u/My Pictures/cat.png"},
      {"file:///tmp/a.png", "/tmp/a.png"},
      {"file:///tmp/a.png\r\nfile:///tmp/b.png\r\n", "/tmp/a.png"},
      {"file://localhost/tmp/%C3%A9t%c3%A9.png", "/tmp/\xC3\xA9t\xC3\xA9.png"},
      {"file:///tmp/100%25.png", "/tmp/100%.png"},
      {"file://server/share/a.png", std::nullopt},
      {"file:///tmp/bad%2.png", std::nullopt},
      {"file:///tmp/bad%zz.png", std::nullopt},
      {"file:///tmp/nul%00.png", std::nullopt},
      {std::string("file:///etc/hostname") + '\0' + ".png", std::nullopt},
      {"file:///tmp/end%2", std::nullopt},
      {"/tmp/a.png", std::nullopt},
      {"see file:///tmp/a.png", std::nullopt},
      {"", std::nullopt},
      // A file manager's copy: its header, then URI lines only.
      {"x-special/nautilus-clipboard\ncut\nfile:///tmp/a.png", "/tmp/a.png"},
      {"x-special/nautilus-clipboard\r\ncopy\r\nfile:///tmp/a.png\r\nfile:///tmp/b.png\r\n", "/tmp/a.png"},
      {"x-special/nautilus-clipboard\ncopy\nsftp://host/a.png\nfile:///tmp/b.png", "/tmp/b.png"},
      {"x-special/nautilus-clipboard\npaste\nfile:///tmp/a.png", std::nullopt},
      {"x-special/nautilus-clipboard\ncopy\nnotes\nfile:///tmp/a.png", std::nullopt},
      {"x-special/nautilus-clipboard\ncopy\n", std::nullopt},
      {"x-special/nautilus-clipboard\nfile:///tmp/a.png", std::nullopt},
      // Otherwise every line that is not empty and not a comment must be a URI.
      {"# copied from the browser\r\nfile:///tmp/a.png\r\n", "/tmp/a.png"},
      {"https://example.com/a.png\r\nfile:///tmp/b.png\r\n", "/tmp/b.png"},
      {"file:///tmp/a.png\n\nfile:///tmp/b.png\n", "/tmp/a.png"},
      {"meeting notes\nfile:///tmp/pic.png", std::nullopt},
      {"file:///tmp/pic.png\nmeeting notes", std::nullopt},
      {"file:///tmp/My Pic.png", std::nullopt},
      {"file:///tmp/a.png\tfile:///tmp/b.png", std::nullopt},
      {"# file:///tmp/a.png", std::nullopt},
      {"https://example.com/a.png", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(file_uri_path(c.clipboard), c.path) << c.clipboard;
}

TEST(PictureChoice, PictureEndings) {
  struct Case {
    const char* path;
    bool picture;
  };
  // Only a trailing .png or .jpg counts, in any letter case. A bare ".png" passes, while a
  // trailing space, extra letters after the ending, or .jpeg all fail.
  const Case cases[] = {
      {"a.png", true}, {"a.PNG", true}, {"a.PnG", true}, {"a.jpg", true}, {"b.JPG", true},
      {".png", true},  {"png", false},  {"a.jpeg", false}, {"a.png ", false}, {"a.gif", false},
      {"", false},     {"a.pngx", false},
  };
  for (const auto& c : cases) EXPECT_EQ(has_picture_ending(c.path), c.picture) << c.path;
}

TEST(PictureChoice, DefaultPictureBySeconds) {
  struct Case {
    int seconds;
    std::string file;
    float offset;
  };
  // The picture number is seconds / 10 + 1, so 25 seconds gives backdrop-3 with offset 777. Each
  // picture has its own fixed offset, and most ten-second spans are checked at both of their ends.
  const Case cases[] = {
      {0, "backdrop-1.png", 320},  {9, "backdrop-1.png", 320},  {10, "backdrop-2.png", 338},
      {19, "backdrop-2.png", 338}, {20, "backdrop-3.png", 777}, {25, "backdrop-3.png", 777},
      {30, "backdrop-4.png", 467}, {40, "backdrop-5.png", 535}, {49, "backdrop-5.png", 535},
      {50, "backdrop-6.png", 310}, {59, "backdrop-6.png", 310},
  };
  for (const auto& c : cases) {
    DefaultPicture p = default_picture(c.seconds);
    EXPECT_EQ(p.file, c.file) << c.seconds;
    EXPECT_EQ(p.offset, c.offset) << c.seconds;
  }
}

TEST(PictureChoice, GrowthSizeByModeAndDesktopWidth) {
  struct Case {
    float benchmark_mode;
    int desktop;
    float maxx;
  };
  // In benchmark mode 1 both desktop widths tried give 10. Otherwise the desktop width decides:
  // below 1920 gives 10, 1920 to 2879 gives 14, and 2880 or more gives 23.
  const Case cases[] = {
      {1, 800, 10},  {1, 4000, 10}, {0, 800, 10},   {0, 1650, 10}, {0, 1651, 10},
      {0, 1919, 10}, {0, 1920, 14}, {0, 2879, 14}, {0, 2880, 23}, {0, 7680, 23},
  };
  for (const auto& c : cases)
    EXPECT_EQ(growth_size(c.benchmark_mode, c.desktop), c.maxx) << c.benchmark_mode << " " << c.desktop;
}

}  // namespace
}  // namespace viewer
