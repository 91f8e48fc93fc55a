/*
 * Drives Display against a HeadlessPlatform that supplies scripted input, a clock and a memory
 * figure, and records what Display passes back: shown frames, pointer moves, shell commands and
 * failure reports. The tests cover handle numbering and memory limits shared by images and
 * pictures still decoding. They also cover when present hands the window a frame, how caller
 * faults are reported while changing nothing, text wrapping with a cursor kept per image, input
 * released as the clock reaches it, and the local time and date.
 */
#include "frontend/display/display.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "tests/support/picture_bytes.h"
#include "frontend/picture/picture_decoding.h"
#include "frontend/platform/headless_platform.h"

namespace display {
namespace {

using platform::HeadlessPlatform;
using platform::MouseMessage;
using platform::ProgramEnded;
using raster::Image;
namespace keycode = platform::keycode;

// platform is declared before d, so it exists before d is built from it and outlives d.
struct Services : ::testing::Test {
  HeadlessPlatform platform;
  Display d{platform};
};

TEST_F(Services, HandlesNameImagesFontsAndTheScreen) {
  // A fresh Display starts with a 640 x 400 screen image under handle 0.
  EXPECT_EQ(d.width(0), 640);
  EXPECT_EQ(d.height(0), 400);
  EXPECT_EQ(d.live_images(), 0);

  const int32_t a = d.create_image(3, 2);
  const int32_t b = d.create_image(5, 4);
  // Created images take handles counting down from -2; -1 is what a failed call returns.
  EXPECT_EQ(a, -2);
  EXPECT_EQ(b, -3);
  EXPECT_EQ(d.image(a)->px, std::vector<uint32_t>(6, 0u));
  const DrawingState& state = *d.drawing_state(a);
  EXPECT_EQ(state.fg, 0xFFFFFFFFu);
  EXPECT_EQ(state.bg, 0xFF000000u);
  EXPECT_EQ(state.font, builtin_font);

  // Handle 0 now names image b as well, and drawing goes to it.
  d.make_screen(b);
  EXPECT_EQ(d.width(0), 5);
  EXPECT_EQ(d.image(0), d.image(b));
  EXPECT_EQ(d.destination(), b);
  EXPECT_EQ(d.live_images(), 1);  // the start-up screen image is gone with its last name

  d.free_image(a);
  EXPECT_EQ(d.image(a), nullptr);
  // -3 is still in use and -2 was freed, yet the next handle is -4.
  EXPECT_EQ(d.create_image(1, 1), -4);  // freed handles are not handed out again

  // Fonts take handles from 32 upward; a failed font or picture load returns -1 and leaves its
  // reason in last_load_error.
  EXPECT_EQ(d.load_font(TEST_FONT, 20), 32);
  EXPECT_EQ(d.load_font(TEST_FONT, 12), 33);
  EXPECT_EQ(d.load_font("/nonexistent.ttf", 12), -1);
  EXPECT_FALSE(d.last_load_error().empty());
  EXPECT_EQ(d.load_picture("/nonexistent.png"), -1);
  EXPECT_FALSE(d.last_load_error().empty());
  EXPECT_TRUE(platform.failures.empty());  // a failed load is a result, not a fault
}

TEST_F(Services, FreeingTheDestinationGivesDrawingBackToTheScreen) {
  const int32_t lens = d.create_image(4, 4);
  d.select_destination(lens);
  // Freeing the selected destination sends drawing back to handle 0, so clear paints the whole
  // screen, far corner included.
  d.free_image(lens);
  EXPECT_EQ(d.destination(), 0);
  d.set_background(0xFF123456);
  d.clear();
  EXPECT_EQ(d.image(0)->at(639, 399), 0xFF123456u);
  EXPECT_TRUE(platform.failures.empty());
}

// Images and pictures take only the memory the platform says is available,
// together: a picture still decoding counts beside a new image until it is
// taken. The picture claims its file (1,048,630 bytes), stb_image's result
// and the image made from it (2 MiB) and a mebibyte of small blocks.
TEST(Memory, ImagesAndPicturesFitTheMemoryAvailable) {
  // The process id keeps the temporary picture path apart between concurrent test runs.
  const std::string picture = ::testing::TempDir() + "/display_test_" + std::to_string(getpid()) + ".bmp";
  picture_bytes::Bytes bmp = picture_bytes::bmp_header(512, 512, 32);
  // 512 x 512 pixels at four bytes each add 1,048,576 bytes after the header.
  bmp.resize(bmp.size() + 512 * 512 * 4, 0x40);  // 1,048,630 bytes in all
  std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
  constexpr uint64_t mib = uint64_t(1) << 20;
  struct Case {
    const char* name;
    std::optional<uint64_t> memory_available;
    std::function<int32_t(Display&)> call;
    bool made;
    std::string failure;  // reported, or the load's reason
  };
  // With four bytes a pixel, 2000 x 2000 needs 16,000,000 bytes, reported as 16 MiB against 10
  // MiB, while 1000 x 1000 fits. With no memory figure, the same image is made, but a side over
  // 16,777,216 is still refused.
  const Case cases[] = {
      {"image that fits", 10 * mib, [](Display& d) { return d.create_image(1000, 1000); }, true, ""},
      {"image beyond the memory", 10 * mib, [](Display& d) { return d.create_image(2000, 2000); }, false,
       "Create image: 2000 x 2000 needs 16 MiB, more than the 10 MiB available"},
      {"memory unknown", std::nullopt, [](Display& d) { return d.create_image(2000, 2000); }, true, ""},
      {"a side over 2^24", std::nullopt, [](Display& d) { return d.create_image(16777217, 1); }, false,
       "Create image: 16777217 x 1 has a side over 16777216 pixels"},
      {"picture that fits", 64 * mib, [&](Display& d) { return d.load_picture(picture); }, true, ""},
      {"picture beyond the memory", 1 * mib, [&](Display& d) { return d.load_picture(picture); }, false,
       picture + ": reading it needs 2 MiB, more than the 1 MiB available"},
      {"image beside a picture being decoded", 10 * mib,
       [&](Display& d) {
         d.start_decoding(std::make_unique<picture::PictureDecoding>(picture, 10 * mib));
         return d.create_image(1600, 1000);
       },
       false, "Create image: 1600 x 1000 with the picture being decoded needs 11 MiB, more than the 10 MiB available"},
      {"image once the picture is taken", 10 * mib,
       [&](Display& d) {
         d.start_decoding(std::make_unique<picture::PictureDecoding>(picture, 10 * mib));
         // Taking the decoded picture ends its claim, so the same image then fits; a failed take
         // returns 0, which makes the case fail.
         return d.load_decoded_picture() <= -2 ? d.create_image(1600, 1000) : 0;
       },
       true, ""},
      {"image beside a picture refused", 10 * mib,
       [&](Display& d) {
         // A picture whose file is missing claims no memory beside the new image.
         d.start_decoding(std::make_unique<picture::PictureDecoding>(picture + ".missing", 10 * mib));
         return d.create_image(1600, 1000);
       },
       true, ""},
  };
  for (const Case& c : cases) {
    HeadlessPlatform p;
    p.memory_available = c.memory_available;
    Display d{p};
    const int32_t handle = c.call(d);
    // Created images and loaded pictures both get handles of -2 or below.
    EXPECT_EQ(handle <= -2, c.made) << c.name;
    // Refusals of create_image arrive as platform failures and load refusals as last_load_error; a
    // success leaves both empty.
    const std::string failure = p.failures.empty() ? d.last_load_error() : p.failures[0];
    EXPECT_EQ(failure, c.failure) << c.name;
  }
}

// A present hands the window the screen image only when something drew on it
// since the window last got it; what drawing on other images does, and what
// changes no pixel, costs the window nothing.
TEST(Present, HandsTheWindowOnlyAChangedScreenImage) {
  struct Case {
    const char* what;
    std::function<void(Display&, int32_t other)> setup, op;
    bool shown;
  };
  const auto nothing = [](Display&, int32_t) {};
  const Case cases[] = {
      {"nothing", nothing, nothing, false},
      {"pixel", nothing, [](Display& d, int32_t) { d.pixel(1, 1, 0xFF00FF00); }, true},
      {"span", nothing, [](Display& d, int32_t) { d.span(0, 3, 2, 0x80FFFFFF); }, true},
      {"circle", nothing, [](Display& d, int32_t) { d.circle(3, 2, 1, 0xFFFFFFFF); }, true},
      {"clear", nothing, [](Display& d, int32_t) { d.clear(); }, true},
      {"text", nothing, [](Display& d, int32_t) { d.print_text(0, 0, "a"); }, true},
      {"line", nothing, [](Display& d, int32_t) { d.print_line(1, 1, "a"); }, true},
      {"copy onto it", nothing, [](Display& d, int32_t other) { d.copy(other, std::nullopt, 0, std::nullopt); }, true},
      {"copy to a corner of it", nothing, [](Display& d, int32_t other) { d.copy_to(other, std::nullopt, 0, 2, 1); },
       true},
      {"lens onto it", nothing,
       [](Display& d, int32_t other) { d.draw_lens(other, {0, 0, 1, 1}, other, 3, 0xFFFF00FF, 0, 1, 1); }, true},
      {"colour made transparent", nothing, [](Display& d, int32_t) { d.make_transparent(0xFF000000, 0); }, true},
      {"pixels written directly", nothing, [](Display& d, int32_t) { d.edit_image(0); }, true},
      {"another image made the screen image", nothing, [](Display& d, int32_t other) { d.make_screen(other); },
       true},
      {"the same colour made transparent again", [](Display& d, int32_t) { d.make_transparent(0xFF000000, 0); },
       [](Display& d, int32_t) { d.make_transparent(0x00000000, 0); }, false},
      {"colours set", nothing,
       [](Display& d, int32_t) {
         // Setting colours changes no pixel, so it costs no present.
         d.set_foreground(0xFF123456);
         d.set_background(0xFF654321);
       },
       false},
      {"drawing on another image", nothing,
       [](Display& d, int32_t other) {
         // Drawing elsewhere and then selecting the screen again leaves the screen's pixels and
         // change count alone.
         d.select_destination(other);
         d.clear();
         d.print_text(0, 0, "a");
         d.select_destination(0);
       },
       false},
      {"copy from it onto another", nothing,
       [](Display& d, int32_t other) { d.copy(0, std::nullopt, other, std::nullopt); }, false},
  };
  for (const Case& c : cases) {
    HeadlessPlatform p;
    Display d{p};
    const int32_t canvas = d.create_image(8, 4);
    // The canvas becomes the screen image and the other image gets a solid colour, so copies from
    // it change the screen's pixels.
    d.make_screen(canvas);
    const int32_t other = d.create_image(8, 4);
    d.edit_image(other)->px.assign(32, 0xFF336699);
    c.setup(d, other);
    // The first present shows the new screen image, so the counts taken after it measure only the
    // operation.
    d.present();
    const size_t shown_before = p.show_count;
    const uint64_t changes_before = d.change_count(0);
    c.op(d, other);
    d.present();
    EXPECT_EQ(p.show_count - shown_before, c.shown ? 1u : 0u) << c.what;
    // change_count on handle 0 moves exactly when a present would show the frame.
    EXPECT_EQ(d.change_count(0) != changes_before, c.shown) << c.what;
    ASSERT_FALSE(p.shows.empty()) << c.what;
    // Even when nothing is reshown, the last frame the window got matches the screen image.
    EXPECT_EQ(p.shows.back().px, d.image(0)->px) << "the window shows the screen image: " << c.what;
    EXPECT_TRUE(p.failures.empty()) << c.what;
  }
}

// One caller fault: the call, what it must return, and the operation name that the single failure
// report must begin with.
struct Fault {
  const char* name;
  std::function<int(Display&)> call;
  int result;
  const char* operation;  // what the report starts with
};

TEST_F(Services, CallerFaultsAreReportedAndChangeNothing) {
  // The free the screen and screen of nothing cases return the width to show that the 640-pixel
  // screen image survives; y = 400 is one row past the last.
  const Fault faults[] = {
      {"zero width", [](Display& d) { return d.create_image(0, 5); }, -1, "Create image"},
      {"negative height", [](Display& d) { return d.create_image(5, -1); }, -1, "Create image"},
      {"beyond memory", [](Display& d) { return d.create_image(1 << 20, 1 << 20); }, -1, "Create image"},
      {"width of nothing", [](Display& d) { return d.width(-7); }, 0, "Width"},
      {"height of a failed load", [](Display& d) { return d.height(-1); }, 0, "Height"},
      {"free nothing", [](Display& d) { d.free_image(-7); return 0; }, 0, "Free image"},
      {"free the screen", [](Display& d) { d.free_image(0); return d.width(0); }, 640, "Free image"},
      {"screen of nothing", [](Display& d) { d.make_screen(-9); return d.width(0); }, 640, "Make screen image"},
      {"destination nothing", [](Display& d) { d.select_destination(-9); return d.destination(); }, 0,
       "Select destination"},
      {"copy from nothing", [](Display& d) { d.copy(-9, std::nullopt, 0, std::nullopt); return 0; }, 0, "Copy"},
      {"copy onto nothing", [](Display& d) { d.copy_to(0, std::nullopt, -9, 0, 0); return 0; }, 0, "Copy"},
      {"transparent in nothing", [](Display& d) { d.make_transparent(0, -9); return 0; }, 0,
       "Make colour transparent"},
      {"unknown font", [](Display& d) { d.select_font(40); return d.drawing_state(0)->font; }, builtin_font, "Select font"},
      {"font size 0", [](Display& d) { return d.load_font(TEST_FONT, 0); }, -1, "Load font"},
      {"button 4", [](Display& d) { return d.mouse_button(4); }, 0, "Mouse button"},
      {"pointer left of the screen", [](Display& d) { d.move_pointer(-1, 0); return 0; }, 0, "Move pointer"},
      {"pointer below the screen", [](Display& d) { d.move_pointer(0, 400); return 0; }, 0, "Move pointer"},
      {"frame rate 0", [](Display& d) { d.frame_limit(0); return 0; }, 0, "Frame limit"},
      {"empty command", [](Display& d) { d.shell(""); return 0; }, 0, "Shell command"},
  };
  // Each fault runs on a fresh Display, so reports and pixels from one case cannot carry into the
  // next.
  for (const Fault& f : faults) {
    HeadlessPlatform p;
    Display fresh{p};
    const Image before = *fresh.image(0);
    EXPECT_EQ(f.call(fresh), f.result) << f.name;
    ASSERT_EQ(p.failures.size(), 1u) << f.name;
    // rfind at position 0 only matches when the report starts with the operation name.
    EXPECT_EQ(p.failures[0].rfind(f.operation, 0), 0u) << f.name << ": " << p.failures[0];
    EXPECT_EQ(fresh.image(0)->px, before.px) << f.name;
    // A refused move or command never reaches the platform.
    EXPECT_TRUE(p.pointer_moves.empty() && p.shell_commands.empty()) << f.name;
  }
}

// The text cells of a grid that hold printed characters: with an opaque
// background every printed cell is painted whole.
std::vector<std::string> painted_cells(const Image& img, int cw, int rh, int rows, int cols) {
  std::vector<std::string> grid(size_t(rows), std::string(size_t(cols), '.'));
  // A cell counts as painted when its top-left and bottom-right pixels are both non-zero; the
  // image starts all zero, and the background used is opaque.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (img.at(c * cw, r * rh) != 0 && img.at(c * cw + cw - 1, r * rh + rh - 1) != 0) grid[r][c] = 'x';
  return grid;
}

// row and col are where printing starts, counting from 1; cursor_row and cursor_col are where the
// cursor must stand afterwards.
struct LineCase {
  const char* name;
  int row, col;
  std::vector<std::string> pieces;
  bool end_line;
  std::vector<std::string> cells;  // 4 rows of 10 columns
  int cursor_row, cursor_col;
};

TEST(PrintLine, PiecesWrapAndMoveTheCursorInBothFonts) {
  // A piece that does not fit the rest of its row starts on the next one: from column 8 only three
  // columns remain, so abcd goes to row 2 and leaves the cursor at column 5. A piece longer than a
  // row wraps from column 1: 25 letters fill rows 2 and 3 and five columns of row 4.
  const LineCase cases[] = {
      {"fits", 1, 1, {"abc"}, false, {"xxx.......", "..........", "..........", ".........."}, 1, 4},
      {"pieces follow on", 2, 2, {"abcd", "efgh"}, false,
       {"..........", ".xxxxxxxx.", "..........", ".........."}, 2, 10},
      {"end of line", 2, 2, {"ab"}, true, {"..........", ".xx.......", "..........", ".........."}, 3, 1},
      {"too long for the rest", 1, 8, {"abcd"}, false,
       {"..........", "xxxx......", "..........", ".........."}, 2, 5},
      {"exactly the rest", 1, 7, {"abcd", "e"}, false,
       {"......xxxx", "x.........", "..........", ".........."}, 2, 2},
      {"longer than a row", 1, 3, {"abcdefghijklmnopqrstuvwxy"}, false,
       {"..........", "xxxxxxxxxx", "xxxxxxxxxx", "xxxxx....."}, 4, 6},
      {"longer than a row from column 1", 1, 1, {"abcdefghijkl"}, true,
       {"xxxxxxxxxx", "xx........", "..........", ".........."}, 3, 1},
      {"empty piece", 2, 4, {""}, false, {"..........", "..........", "..........", ".........."}, 2, 4},
  };
  for (bool builtin : {true, false}) {
    const char* font_name = builtin ? "built-in" : "TrueType";
    for (const LineCase& c : cases) {
      HeadlessPlatform p;
      Display t{p};
      const int32_t font = builtin ? builtin_font : t.load_font(TEST_FONT, 20);
      ASSERT_GE(font, builtin_font);
      // The cell size is read on the start-up image; the text goes onto an
      // image of ten and a half columns, so a part-cell never counts as one.
      t.select_font(font);
      const int cw = t.char_width(), rh = t.row_height();
      const int32_t img = t.create_image(10 * cw + cw / 2, 4 * rh);
      t.select_destination(img);
      // The font is selected again because each image keeps its own drawing state.
      t.select_font(font);
      t.set_background(0xFF0000FF);
      t.locate(c.row, c.col);
      // end_line moves the cursor to column 1 of the next row, as the end of line case expects.
      for (const std::string& piece : c.pieces) t.print_piece(piece);
      if (c.end_line) t.end_line();
      EXPECT_EQ(painted_cells(*t.image(img), cw, rh, 4, 10), c.cells) << c.name << ", " << font_name;
      EXPECT_EQ(t.drawing_state(img)->cursor.row, c.cursor_row) << c.name << ", " << font_name;
      EXPECT_EQ(t.drawing_state(img)->cursor.col, c.cursor_col) << c.name << ", " << font_name;
    }
  }
}

TEST_F(Services, TextCursorBelongsToEachImageAndSelectFontResetsIt) {
  const int32_t other = d.create_image(100, 100);
  // print_line leaves the screen's cursor at column 1 of the row below.
  d.print_line(3, 2, "abc");
  d.select_destination(other);
  d.locate(5, 5);
  d.select_destination(0);
  EXPECT_EQ(d.drawing_state(0)->cursor.row, 4);
  EXPECT_EQ(d.drawing_state(0)->cursor.col, 1);
  EXPECT_EQ(d.drawing_state(other)->cursor.row, 5);
  // Selecting a font resets only the destination's cursor to row 1, column 1; the other image
  // keeps row 5.
  d.select_font(d.load_font(TEST_FONT, 24));
  EXPECT_EQ(d.drawing_state(0)->cursor.row, 1);
  EXPECT_EQ(d.drawing_state(0)->cursor.col, 1);
  EXPECT_EQ(d.row_height(), 24);
  EXPECT_EQ(d.drawing_state(other)->cursor.row, 5);
}

TEST_F(Services, MousePositionIsClampedToTheScreenImage) {
  struct {
    int x, y, want_x, want_y;
  } cases[] = {{10, 20, 10, 20}, {-5, -1, 0, 0}, {640, 400, 639, 399}, {5000, 7, 639, 7}, {639, 0, 639, 0}};
  // Positions past the right or bottom edge clamp to 639 and 399, and negative positions clamp to
  // 0.
  for (const auto& c : cases) {
    MouseMessage m;
    m.x = c.x;
    m.y = c.y;
    platform.mouse_at(0, m);
    // next_mouse returns -1 while it hands out a message and 0 once none is waiting.
    ASSERT_EQ(d.next_mouse(), -1);
    EXPECT_EQ(d.mouse_x(), c.want_x) << c.x;
    EXPECT_EQ(d.mouse_y(), c.want_y) << c.y;
  }
  EXPECT_EQ(d.next_mouse(), 0);
}

TEST_F(Services, ScriptedInputArrivesOnceTheClockReachesIt) {
  MouseMessage m;
  m.x = 3;
  m.right = true;
  // Scripted times are milliseconds on the headless clock, while delay takes seconds: 0.025
  // reaches 25 ms, past the press at 20 but before the release at 30.
  platform.mouse_at(50, m);
  platform.wheel_at(50, m, -1);
  platform.key_press_at(20, keycode::down, std::string{'\0', 80});
  platform.key_release_at(30, keycode::down);
  EXPECT_EQ(d.next_mouse(), 0);
  EXPECT_EQ(d.key_hit(), 0);
  d.delay(0.025);
  EXPECT_EQ(d.key_down(keycode::down), -1);
  // key_hit gives the key code on a press and its negative on a release; key_text is handed out
  // once.
  EXPECT_EQ(d.key_hit(), keycode::down);
  EXPECT_EQ(d.key_text(), std::string({'\0', 80}));
  EXPECT_EQ(d.key_text(), "");
  d.delay(0.025);
  EXPECT_EQ(d.key_down(keycode::down), 0);
  EXPECT_EQ(d.key_hit(), -keycode::down);
  // The mouse and wheel messages arrive one per next_mouse call, and the wheel value comes only
  // with the second.
  EXPECT_EQ(d.next_mouse(), -1);
  // The right button reads as button 2, and a pressed button reads -1.
  EXPECT_EQ(d.mouse_button(2), -1);
  EXPECT_EQ(d.mouse_button(1), 0);
  EXPECT_EQ(d.mouse_wheel(), 0);
  EXPECT_EQ(d.next_mouse(), -1);
  EXPECT_EQ(d.mouse_wheel(), -1);
  EXPECT_EQ(d.next_mouse(), -1);
  EXPECT_EQ(d.mouse_wheel(), 0);
  EXPECT_EQ(d.next_mouse(), 0);
}

TEST_F(Services, MovingThePointerBringsAMotionMessageLikeARealWarp) {
  d.move_pointer(100, 200);
  d.move_pointer(100, 200);
  // Both moves reach the platform, but only the first changes the position and brings a motion
  // message.
  ASSERT_EQ(d.next_mouse(), -1);
  EXPECT_EQ(d.mouse_x(), 100);
  EXPECT_EQ(d.mouse_y(), 200);
  EXPECT_EQ(d.next_mouse(), 0);  // no motion for a move to where the pointer is
  EXPECT_EQ(platform.pointer_moves.size(), 2u);
}

TEST_F(Services, ClosingTheWindowEndsTheProgramWithStatus0) {
  // The close is due at 100 ms; the first delay reaches 50 ms, and the second crosses 100 ms and
  // throws ProgramEnded.
  platform.close_window_at(100);
  d.delay(0.05);
  try {
    d.delay(0.1);
    FAIL() << "the program went on after the window closed";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.status, 0);
  }
}

TEST(Clock, TimeOfDayAndDateFollowTheLocalClock) {
  struct {
    int year, month, day, hour, minute, second;
    double elapsed_ms;
    const char* time;
    const char* date;
  } cases[] = {
      {2026, 1, 1, 0, 0, 0, 0, "00:00:00", "01-01-2026"},
      {2026, 3, 4, 5, 6, 7, 999, "05:06:07", "03-04-2026"},
      {2026, 12, 31, 23, 59, 59, 1000, "00:00:00", "01-01-2027"},
      {2024, 2, 28, 13, 0, 0, 86400 * 1000.0, "13:00:00", "02-29-2024"},
  };
  for (const auto& c : cases) {
    HeadlessPlatform p;
    // Zeroing the whole tm first leaves the fields the case does not set at zero.
    p.clock_start = std::tm{};
    p.clock_start.tm_year = c.year - 1900;
    p.clock_start.tm_mon = c.month - 1;
    p.clock_start.tm_mday = c.day;
    p.clock_start.tm_hour = c.hour;
    p.clock_start.tm_min = c.minute;
    p.clock_start.tm_sec = c.second;
    // Time advanced before the Display is built still counts: one second past the last second of a
    // year moves the date into the next year, and a full day from the 28th of a leap February
    // gives the 29th.
    p.advance_ms(c.elapsed_ms);
    Display t{p};
    // time_of_day is hours:minutes:seconds and date is month-day-year, both zero-padded.
    EXPECT_EQ(t.time_of_day(), c.time);
    EXPECT_EQ(t.date(), c.date);
  }
  // With clock_start left unset, the clock still starts at a fixed midnight.
  HeadlessPlatform p;
  Display t{p};
  EXPECT_EQ(t.date(), "01-01-2026");
  EXPECT_EQ(t.time_of_day(), "00:00:00");
}

}  // namespace
}  // namespace display
