#include "frontend/viewer/startup.h"

#include <cstdlib>

#include "frontend/view_rects.h"
#include "frontend/viewer/epoch_time.h"
#include "frontend/viewer/magnifier.h"
#include "frontend/viewer/picture_choice.h"

namespace {

const char* const benchmark_title =
    "Pervatino: Quorvist r.2; 'Q'-Quit; 'Z'..'M'-MagFactor; '0'..'9'-ScrollStep; "
    "{Space|LeftButton}+MouseMove=Arrows; MouseWheel-MagScopeSize";
const char* const viewer_title =
    "Pervatino: Duvreko/Tarquimela r.2; 'Q'-Quit; 'Z'..'M'-MagFactor; '0'..'9'-ScrollStep; "
    "{Space|LeftButton}+MouseMove=Arrows; MouseWheel-MagScopeSize";
const char* const report_font = "Grivatol-Regular-V01.02b.ttf";

// The picture path candidate: the command line if there is one, else the
// clipboard's first line. A relative command-line path that names nothing here
// but a file in the directory the user started from means that file; a
// clipboard whose first line names no file may carry a file manager's URI.
std::string picture_candidate(display::Display& d, const State& s) {
  const std::string clipboard = d.clipboard_text();
  std::string candidate = first_line(clipboard);
  const std::string command_line = d.command_line();
  if (!command_line.empty()) {
    candidate = command_line;
    if (candidate[0] != '/' && !s.start_directory.empty() && !d.file_exists(candidate)) {
      std::string from_start = s.start_directory + "/" + candidate;
      if (d.file_exists(from_start)) candidate = from_start;
    }
  } else if (!d.file_exists(candidate)) {
    if (auto path = file_uri_path(clipboard)) candidate = *path;
  }
  return candidate;
}

// One growth step: a new black canvas becomes the screen image, so the window
// takes its size, with its corner at (13, 13).
void grow(display::Display& d, State& s, int w, int h) {
  const int32_t previous = s.DEST_HANDLE;
  s.DEST_HANDLE = d.create_image(w, h);
  d.wait_window_open();
  d.move_window(13, 13);
  d.make_screen(s.DEST_HANDLE);
  if (previous <= -2) d.free_image(previous);
  d.delay(0.05);
}

void viewer_settings(State& s) {
  s.RATIO = 1;
  s.MAGSIZ = s.BENCHMARKMODE == 1 ? 1200 : 700;
  s.MAGFACTOR = 1;
  s.SCRLSTP = 16;
  s.FRAMESPERSECOND = 500;
}

// The view's rectangles, the first view on the canvas, the pointer and the idle clock.
void first_view(display::Display& d, State& s) {
  s.TRG_HORIZONTALENDPOS = float(d.width(s.DEST_HANDLE) - 1);
  s.TRG_VERTICALENDPOS = float(d.height(s.DEST_HANDLE) - 1);
  s.SRC_HORIZONTALENDPOS = float(d.width(s.SOURCE_HANDLE) - 1);
  s.SRC_VERTICALENDPOS = float(d.height(s.SOURCE_HANDLE) - 1);
  s.DX1 = 0;
  s.DY1 = 0;
  s.SX1 = 0;
  s.SY1 = 0;
  if (s.BENCHMARKMODE == 1 &&
      s.SRC_VERTICALENDPOS - s.TRG_VERTICALENDPOS >= s.SY1 + s.FOXGIRLVEROFF)
    s.SY1 = s.SY1 + s.FOXGIRLVEROFF;
  s.FIELDLINELENPNG = 6;

  d.copy(s.SOURCE_HANDLE, shown_picture_rect(s), s.DEST_HANDLE, canvas_rect(s));

  s.LASTX = float(d.mouse_x());
  s.LASTY = float(d.mouse_y());
  s.LASTHIT = EPOCHTIME(d);
  s.STEPPING = 10;
}

}  // namespace

void start_up(display::Display& d, State& s) {
  s.PSPLIKE = d.current_directory();
  if (s.PSPLIKE.empty() || s.PSPLIKE.back() != '/') s.PSPLIKE += '/';

  s.GETFIRSTLINEOFCLP = picture_candidate(d, s);

  std::string picture_path;
  if (d.file_exists(s.GETFIRSTLINEOFCLP) && has_picture_ending(s.GETFIRSTLINEOFCLP)) {
    picture_path = s.GETFIRSTLINEOFCLP;
  } else {
    s.BENCHMARKMODE = 1;
    const std::string time = d.time_of_day();
    const int seconds = time.size() >= 2 ? std::atoi(time.substr(time.size() - 2).c_str()) : 0;
    const DefaultPicture backdrop = default_picture(seconds);
    picture_path = s.PSPLIKE + backdrop.file;
    s.FOXGIRLVEROFF = backdrop.offset;
  }
  s.SOURCE_HANDLE = d.load_picture(picture_path);
  const std::string load_error = d.last_load_error();

  d.set_title(s.BENCHMARKMODE == 1 ? benchmark_title : viewer_title);
  viewer_settings(s);

  s.MAXX = s.BENCHMARKMODE == 1 ? growth_size(1, 0) : growth_size(0, d.desktop_width());

  for (s.I = 6; s.I <= s.MAXX; s.I += 1) grow(d, s, to_int(s.I * 112.0f), to_int(s.I * 70.0f));
  for (s.I = s.MAXX + 1; s.I <= s.MAXX + 2; s.I += 1)
    grow(d, s, to_int(s.I * 112.0f), to_int(s.MAXX * 70.0f));

  build_mask(d, s);

  if (s.SOURCE_HANDLE >= -1) {
    d.report_failure("cannot load the picture " + picture_path + ": " + load_error);
    d.end_program(1);
  }

  first_view(d, s);

  if (s.BENCHMARKMODE == 1) {
    s.TTF = report_font;
    s.FNTSZ = 32;
    s.FNTHANDLET = d.load_font(s.PSPLIKE + s.TTF, 32);
    if (s.FNTHANDLET > 0) d.select_font(s.FNTHANDLET);
  }
}

State loop_start_state(display::Display& d, int32_t picture, int32_t canvas, float benchmark_mode,
                       float picture_offset) {
  State s;
  s.BENCHMARKMODE = benchmark_mode;
  s.FOXGIRLVEROFF = picture_offset;
  s.SOURCE_HANDLE = picture;
  s.DEST_HANDLE = canvas;
  viewer_settings(s);
  build_mask(d, s);
  first_view(d, s);
  return s;
}
