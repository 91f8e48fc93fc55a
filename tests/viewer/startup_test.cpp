#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/deflated_png.h"
#include "frontend/display/display.h"
#include "frontend/platform/headless_platform.h"
#include "frontend/picture/picture.h"
#include "tests/support/scratch_folder.h"
#include "tests/viewer/test_pictures.h"
#include "frontend/viewer/epoch_time.h"
#include "frontend/viewer/loop.h"
#include "frontend/viewer/magnifier.h"
#include "frontend/viewer/startup.h"

namespace viewer {
namespace {

const std::string benchmark_title =
    "Pervatino: Quorvist r.2; 'Q'-Quit; 'Z'..'M'-MagFactor; '0'..'9'-ScrollStep; "
    "{Space|LeftButton}+MouseMove=Arrows; MouseWheel-MagScopeSize";
const std::string viewer_title =
    "Pervatino: Duvreko/Tarquimela r.2; 'Q'-Quit; 'Z'..'M'-MagFactor; '0'..'9'-ScrollStep; "
    "{Space|LeftButton}+MouseMove=Arrows; MouseWheel-MagScopeSize";

// Records the size of every image the window is asked to show.
struct SizeRecordingPlatform : platform::HeadlessPlatform {
  struct Size {
    int w, h;
    bool operator==(const Size& o) const { return w == o.w && h == o.h; }
  };
  std::vector<Size> sizes;
  SizeRecordingPlatform() { keep_show_copies = false; }
  void show(const raster::Image& img) override {
    if (sizes.empty() || !(sizes.back() == Size{img.w, img.h})) sizes.push_back({img.w, img.h});
    HeadlessPlatform::show(img);
  }
};

// A path as the program looks it up, from its own folder, the working directory.
bool program_file_exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// One start-up on the headless platform, with the picture main would choose
// for this command line and clipboard.
struct StartUpRun {
  SizeRecordingPlatform p;
  display::Display d{p};
  state::State s;
  std::string arguments, clipboard, start_directory;

  // The exit status when the program ended, -1 when start-up handed over.
  int start() {
    try {
      start_up(d, s, choose_picture(arguments, clipboard, start_directory, program_file_exists));
      return -1;
    } catch (const platform::ProgramEnded& e) {
      return e.status;
    }
  }
};

// A program folder to start from and a separate folder the user starts in;
// the process works in the program folder, as the real platform arranges.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.path;
    program_ = root_ + "/program";
    start_ = root_ + "/start";
    std::filesystem::create_directories(program_);
    std::filesystem::create_directories(start_);
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous_cwd_ = cwd;
    ASSERT_EQ(chdir(program_.c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(previous_cwd_.c_str()), 0);
  }

  std::unique_ptr<StartUpRun> make_run(int seconds = 0) {
    auto r = std::make_unique<StartUpRun>();
    r->p.directory = program_;
    r->p.clock_start.tm_sec = seconds;
    r->start_directory = start_;
    return r;
  }

  // Default picture n is 10 + n pixels wide, so a test can tell which one loaded.
  void write_backdrops(int height) {
    for (int n = 1; n <= 6; ++n)
      write_png(program_ + "/backdrop-" + std::to_string(n) + ".png", coordinate_picture(10 + n, height));
  }

  support::ScratchFolder scratch_;
  std::string root_, program_, start_, previous_cwd_;
};

TEST_F(StartUp, ModeAndCandidateFromClipboardAndCommandLine) {
  write_backdrops(20);
  const raster::Image small = coordinate_picture(4, 3);
  for (const char* name : {"cat.png", "PiC.PnG", "photo.jpeg", "shot.JPG"}) write_png(program_ + "/" + name, small);
  std::filesystem::create_directories(program_ + "/folder.png");
  for (const char* name : {"mine.png", "cat.png", "my pic.png"}) write_png(start_ + "/" + name, small);

  struct Case {
    std::string clipboard, arguments, candidate;
    float benchmark_mode;
  };
  const std::string R = root_;
  const Case cases[] = {
      {"cat.png\r\nmore text", "", "cat.png", 0},
      {"cat.png", "", "cat.png", 0},
      {"cat.png\r", "", "cat.png\r", 1},
      {"cat.png\nmore", "missing.png", "missing.png", 1},
      {"", "PiC.PnG", "PiC.PnG", 0},
      {"", "shot.JPG", "shot.JPG", 0},
      {"", "photo.jpeg", "photo.jpeg", 1},
      {"", "folder.png", "folder.png", 1},
      {"", "", "", 1},
      {"hello\nworld", "", "hello", 1},
      {"", R + "/program/cat.png", R + "/program/cat.png", 0},
      // A file copied in a file manager.
      {"x-special/nautilus-clipboard\ncopy\nfile://" + R + "/start/my%20pic.png\n", "", R + "/start/my pic.png", 0},
      {"file://" + R + "/start/none.png", "", R + "/start/none.png", 1},
      // A relative command-line path is looked for in the start folder when
      // the program folder has no such file.
      {"", "mine.png", R + "/start/mine.png", 0},
      {"", "cat.png", "cat.png", 0},
      {"", "none.png", "none.png", 1},
      {"mine.png", "", "mine.png", 1},
  };
  for (const auto& c : cases) {
    auto r = make_run();
    r->clipboard = c.clipboard;
    r->arguments = c.arguments;
    ASSERT_EQ(r->start(), -1) << c.clipboard << "|" << c.arguments;
    EXPECT_EQ(r->s.GETFIRSTLINEOFCLP, c.candidate) << c.clipboard << "|" << c.arguments;
    EXPECT_EQ(r->s.BENCHMARKMODE, c.benchmark_mode) << c.clipboard << "|" << c.arguments;
    EXPECT_EQ(r->p.titles, std::vector<std::string>{c.benchmark_mode == 1 ? benchmark_title : viewer_title});
    EXPECT_EQ(r->s.PSPLIKE, program_ + "/");
  }
}

TEST_F(StartUp, DefaultPictureBySecondsOfTheClock) {
  write_backdrops(20);
  struct Case {
    int seconds, picture;
    float offset;
  };
  const Case cases[] = {{0, 1, 320}, {9, 1, 320}, {10, 2, 338}, {25, 3, 777}, {39, 4, 467}, {40, 5, 535}, {59, 6, 310}};
  for (const auto& c : cases) {
    auto r = make_run(c.seconds);
    ASSERT_EQ(r->start(), -1);
    EXPECT_EQ(r->s.SRC_HORIZONTALENDPOS + 1, 10 + c.picture) << c.seconds;
    EXPECT_EQ(r->s.FOXGIRLVEROFF, c.offset) << c.seconds;
  }
}

TEST_F(StartUp, OffsetRuleAndFirstViewPixelForPixel) {
  struct Case {
    bool benchmark;
    int w, h;
    float sy1;
  };
  const Case cases[] = {
      {true, 300, 1000, 0},    // 999 - 699 = 300 is less than the offset 320
      {true, 300, 1019, 0},
      {true, 1400, 1020, 320},
      {false, 1500, 2000, 0},  // the offset is benchmark mode's only
      {false, 100, 50, 0},     // smaller than the canvas: the rest stays transparent black
  };
  for (const auto& c : cases) {
    const raster::Image picture = coordinate_picture(c.w, c.h);
    auto r = make_run(5);
    if (c.benchmark)
      write_png(program_ + "/backdrop-1.png", picture);
    else
      write_png(program_ + "/view.png", picture), r->arguments = "view.png";
    ASSERT_EQ(r->start(), -1);
    EXPECT_EQ(r->s.SY1, c.sy1);
    EXPECT_EQ(r->s.SX1, 0);
    ASSERT_EQ(r->d.screen(), r->s.DEST_HANDLE);
    ASSERT_EQ(r->d.image(r->d.destination()), r->d.image(r->s.DEST_HANDLE));
    const raster::Image& canvas = *r->d.image(0);
    ASSERT_EQ(canvas.w, 1344);
    ASSERT_EQ(canvas.h, 700);
    int wrong = 0;
    for (int y = 0; y < canvas.h; ++y)
      for (int x = 0; x < canvas.w; ++x) {
        const int py = y + int(c.sy1);
        const uint32_t want = x < c.w && py < c.h ? picture.at(x, py) : 0u;
        wrong += canvas.at(x, y) != want;
      }
    EXPECT_EQ(wrong, 0) << c.w << " x " << c.h;
  }
}

TEST_F(StartUp, GrowthStepsBySizeWithTheCornerAt13) {
  write_backdrops(20);
  write_png(program_ + "/view.png", coordinate_picture(8, 8));
  using Size = SizeRecordingPlatform::Size;
  struct Case {
    bool benchmark;
    int desktop;
    float maxx;
    std::vector<Size> last_three;
    size_t steps;
  };
  const Case cases[] = {
      {true, 4000, 10, {{1120, 700}, {1232, 700}, {1344, 700}}, 7},
      {false, 1650, 10, {{1120, 700}, {1232, 700}, {1344, 700}}, 7},
      {false, 1700, 10, {{1120, 700}, {1232, 700}, {1344, 700}}, 7},
      {false, 1919, 10, {{1120, 700}, {1232, 700}, {1344, 700}}, 7},
      {false, 1920, 14, {{1568, 980}, {1680, 980}, {1792, 980}}, 11},
      {false, 2879, 14, {{1568, 980}, {1680, 980}, {1792, 980}}, 11},
      {false, 2880, 23, {{2576, 1610}, {2688, 1610}, {2800, 1610}}, 20},
  };
  for (const auto& c : cases) {
    auto r = make_run();
    r->p.desktop = c.desktop;
    if (!c.benchmark) r->arguments = "view.png";
    ASSERT_EQ(r->start(), -1);
    EXPECT_EQ(r->s.MAXX, c.maxx);
    EXPECT_EQ(r->s.I, c.maxx + 3);
    // The window shows the start-up image first, then each canvas in turn.
    const std::vector<Size>& sizes = r->p.sizes;
    ASSERT_EQ(sizes.size(), c.steps + 1) << c.desktop;
    EXPECT_EQ(sizes[1], (Size{672, 420}));
    EXPECT_EQ(sizes[2], (Size{784, 490}));
    EXPECT_EQ(std::vector<Size>(sizes.end() - 3, sizes.end()), c.last_three) << c.desktop;
    ASSERT_EQ(r->p.window_moves.size(), c.steps);
    for (const auto& m : r->p.window_moves) EXPECT_TRUE(m.x == 13 && m.y == 13);
    // The canvases of earlier steps are gone: the picture and the mask remain.
    EXPECT_EQ(r->d.live_images(), 2);
    EXPECT_TRUE(r->p.failures.empty()) << r->p.failures.front();
  }
}

TEST_F(StartUp, SettingsAndFontAtHandOver) {
  write_backdrops(20);
  write_png(program_ + "/view.png", coordinate_picture(8, 8));
  struct Case {
    bool benchmark, font_file;
  };
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
    if (c.font_file)
      std::filesystem::copy_file(REPORT_FONT_SOURCE, program_ + "/Grivatol-Regular-V01.02b.ttf",
                                 std::filesystem::copy_options::overwrite_existing);
    else
      std::filesystem::remove(program_ + "/Grivatol-Regular-V01.02b.ttf");
    auto r = make_run();
    if (!c.benchmark) r->arguments = "view.png";
    r->p.mouse_at(0, {600, 300});
    ASSERT_EQ(r->start(), -1);
    state::State& s = r->s;
    EXPECT_EQ(s.RATIO, 1);
    EXPECT_EQ(s.MAGSIZ, c.benchmark ? 1200 : 700);
    EXPECT_EQ(s.MAGFACTOR, 1);
    EXPECT_EQ(s.SCRLSTP, 16);
    EXPECT_EQ(s.FRAMESPERSECOND, 500);
    EXPECT_EQ(s.FIELDLINELENPNG, 6);
    EXPECT_EQ(s.STEPPING, 10);
    EXPECT_EQ(s.LASTHIT, EPOCHTIME(r->d));
    EXPECT_EQ(s.S, s.MAGSIZ);
    EXPECT_EQ(s.CN, s.MAGSIZ / 2 - 1);
    EXPECT_LE(s.MSK, -2);
    EXPECT_EQ(r->d.image(s.RET), nullptr);
    EXPECT_EQ(s.TRG_HORIZONTALENDPOS, 1343);
    EXPECT_EQ(s.TRG_VERTICALENDPOS, 699);
    // No message was taken yet: the pointer reads as the corner.
    EXPECT_EQ(s.LASTX, 0);
    EXPECT_EQ(s.LASTY, 0);
    const int32_t screen_font = r->d.drawing_state(0)->font;
    if (c.benchmark) {
      EXPECT_EQ(s.TTF, "Grivatol-Regular-V01.02b.ttf");
      EXPECT_EQ(s.FNTSZ, 32);
      if (c.font_file) {
        EXPECT_GE(s.FNTHANDLET, 32);
        EXPECT_EQ(screen_font, s.FNTHANDLET);
        EXPECT_EQ(r->d.row_height(), 32);
      } else {
        EXPECT_EQ(s.FNTHANDLET, -1);
        EXPECT_EQ(screen_font, display::builtin_font);
      }
    } else {
      EXPECT_EQ(s.TTF, "");
      EXPECT_EQ(s.FNTSZ, 0);
      EXPECT_EQ(s.FNTHANDLET, 0);
      EXPECT_EQ(screen_font, display::builtin_font);
    }
  }
}

TEST_F(StartUp, PictureThatDoesNotLoadEndsWithStatus1AndOneLine) {
  std::ofstream(program_ + "/bad.png") << "not a picture at all";
  struct Case {
    const char* arguments;
    std::string named;
  };
  const Case cases[] = {
      {"bad.png", "bad.png"},                       // undecodable picture
      {"", program_ + "/backdrop-1.png"},           // missing default picture
  };
  for (const auto& c : cases) {
    auto r = make_run();
    r->arguments = c.arguments;
    testing::internal::CaptureStderr();
    const int status = r->start();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find(c.named + ": "), std::string::npos) << err;
    EXPECT_GT(err.size(), err.find(c.named + ": ") + c.named.size() + 3) << "no reason: " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.back(), '\n');
    // Everything before the check still ran: the window grew and the mask exists.
    EXPECT_EQ(r->p.window_moves.size(), 7u);
    EXPECT_LE(r->s.MSK, -2);
  }
}

// main starts decoding the chosen picture before the window opens, and
// start-up takes that decoding over; without one, start-up decodes the
// picture itself. A decoding given almost no memory tells which: taken over,
// its refusal ends the program.
TEST_F(StartUp, TakesOverTheDecodingOfTheChosenPicture) {
  write_png(program_ + "/cat.png", coordinate_picture(4, 3));
  for (const bool early : {true, false}) {
    auto r = make_run();
    r->arguments = "cat.png";
    if (early) r->d.start_decoding(std::make_unique<picture::PictureDecoding>("cat.png", 8, program_));
    testing::internal::CaptureStderr();
    const int status = r->start();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r->d.decoding(), nullptr);
    if (early) {
      EXPECT_EQ(status, 1) << err;
      EXPECT_NE(err.find("cannot load the picture cat.png: cat.png: reading it needs"), std::string::npos) << err;
    } else {
      ASSERT_EQ(status, -1) << err;
      EXPECT_EQ(r->d.width(r->s.SOURCE_HANDLE), 4);
    }
  }
}

// A panorama far wider than any window, as a user opens it: the view scrolls
// to the picture's last columns and the magnifier shows them there, pixel for
// pixel (the positions are single-precision floats, exact far beyond 40,000).
TEST_F(StartUp, PanoramaScrollsToItsRightEdgeWithTheMagnifier) {
  struct Runaway {};
  const int picture_w = 40000, picture_h = 300;
  const picture_bytes::Bytes png =
      picture_bytes::deflated_png(picture_w, picture_h, 2, [](uint32_t y, std::vector<uint8_t>& samples) {
        for (size_t x = 0; x < samples.size() / 3; ++x) {
          const uint32_t c = coordinate_colour(int(x), int(y));
          samples[3 * x] = uint8_t(c >> 16);
          samples[3 * x + 1] = uint8_t(c >> 8);
          samples[3 * x + 2] = uint8_t(c);
        }
      });
  std::ofstream(program_ + "/panorama.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  auto r = make_run();
  r->arguments = "panorama.png";
  ASSERT_EQ(r->start(), -1) << r->d.last_load_error();
  ASSERT_EQ(r->s.SRC_HORIZONTALENDPOS, float(picture_w - 1));
  ASSERT_EQ(r->s.TRG_HORIZONTALENDPOS, 1343);
  ASSERT_EQ(r->s.MAGSIZ, 700);

  // Steps of 512 to 38,400 (one more would pass the last start column,
  // 38,656), then of 256 to it, where a further step stops.
  double at = 50;
  auto type = [&](char c) {
    r->p.key_press_at(at, c, std::string(1, c));
    r->p.key_release_at(at + 5, c);
    at += 20;
  };
  auto right = [&] {
    r->p.key_press_at(at, platform::keycode::right, std::string(1, '\0') + char(platform::keycode::right / 256));
    r->p.key_release_at(at + 5, platform::keycode::right);
    at += 20;
  };
  type('9');
  for (int i = 0; i < 76; ++i) right();
  type('8');
  right();
  right();
  type('m');  // factor 8
  const int mx = 1300, my = 150;
  platform::MouseMessage pointer;
  pointer.x = mx;
  pointer.y = my;
  r->p.mouse_at(at, pointer);
  const double lens_from = at + 100;
  at = lens_from + 100;
  type('q');
  raster::Image shown;
  r->p.on_pump = [&](double now, platform::InputQueues&) {
    r->p.advance_ms(0.01);
    if (now > 600000) throw Runaway{};
    if (now > lens_from && shown.w == 0) shown = *r->d.image(0);
  };
  int status = -1;
  try {
    viewer_loop(r->d, r->s);
  } catch (const platform::ProgramEnded& e) {
    status = e.status;
  } catch (const Runaway&) {
    ADD_FAILURE() << "the session did not end";
  }
  ASSERT_EQ(status, 0);
  ASSERT_EQ(r->s.SX1, float(picture_w - 1344));
  ASSERT_EQ(shown.w, 1344);

  // The lens: 700 pixels showing the picture's square of 2 x REACH + 1 pixels
  // around the pointer's picture pixel, sampled as Copy samples, inside the
  // mask's disc (radius CN around (CN, CN)); the view everywhere else.
  const int half = 350, cn = 349;
  const LensGeometry g = lens_geometry(700, 8);
  const int px = state::to_int(MAP(float(mx), 0, float(picture_w), 0, float(picture_w - 1)));
  const int py = state::to_int(MAP(float(my), 0, float(picture_h), 0, float(picture_h - 1)));
  const int sx1 = picture_w - 1344 + px - g.REACH, sy1 = py - g.REACH;
  auto sample = [](int k, int s1, int span) {
    return int(std::nearbyint(double(s1) - 0.499999 + double(k) * (double(span) + 0.999998) / 699.0));
  };
  int compared = 0, magnified = 0, wrong = 0;
  for (int y = 0; y < shown.h; ++y)
    for (int x = 0; x < shown.w; ++x) {
      const int i = x - (mx - half - 1), j = y - (my - half - 1);
      const int d2 = (i - cn) * (i - cn) + (j - cn) * (j - cn);
      uint32_t want;
      if (d2 < (cn - 2) * (cn - 2)) {
        const int sx = sample(i, sx1, 2 * g.REACH), sy = sample(j, sy1, 2 * g.REACH);
        if (sx >= picture_w || sy < 0 || sy >= picture_h) continue;
        want = coordinate_colour(sx, sy);
        ++magnified;
      } else if (d2 > (cn + 2) * (cn + 2) && y < picture_h) {
        want = coordinate_colour(picture_w - 1344 + x, y);
      } else {
        continue;  // the ring, or below the picture
      }
      ++compared;
      wrong += shown.at(x, y) != want;
    }
  EXPECT_EQ(wrong, 0) << "of " << compared;
  EXPECT_GT(magnified, 150000);
  // The lens reaches the picture's last column.
  EXPECT_EQ(sample(699, sx1, 2 * g.REACH), picture_w);
}

// The pictures and the font the build puts beside the program.
TEST(ShippedAssets, EveryDefaultPictureLoadsAndScrollsBothWays) {
  std::vector<raster::Image> pictures;
  for (int seconds = 0; seconds < 60; seconds += 10) {
    SizeRecordingPlatform p;
    p.directory = SUITE_BIN_DIR;
    p.clock_start.tm_sec = seconds;
    display::Display d(p);
    state::State s;
    ASSERT_NO_THROW(start_up(d, s, PictureChoice{}));
    EXPECT_EQ(s.BENCHMARKMODE, 1);
    EXPECT_GE(s.SRC_HORIZONTALENDPOS + 1, 1920) << seconds;
    EXPECT_GE(s.SRC_VERTICALENDPOS + 1, s.FOXGIRLVEROFF + 900) << seconds;
    EXPECT_EQ(s.SY1, s.FOXGIRLVEROFF);
    EXPECT_GE(s.FNTHANDLET, 32);
    pictures.push_back(*d.image(s.SOURCE_HANDLE));
  }
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i].px, pictures[j].px) << i << " " << j;
}

}  // namespace
}  // namespace viewer
