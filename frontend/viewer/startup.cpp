/*
 * Prepares the viewer before its loop. start_up takes the mode and picture path from the caller's
 * PictureChoice, starts the picture's decoding when needed, grows the window to the final canvas,
 * builds the mask, joins the decoded picture and shows the first view. loop_start_state repeats
 * the settings, the mask and the first view for a picture and a canvas made elsewhere. first_view
 * reads both image handles, so it must come after the load and after the last growth step.
 */
#include "frontend/viewer/startup.h"

#include <cstdlib>
#include <memory>

#include "frontend/picture/picture_decoding.h"
#include "frontend/state/view_rects.h"
#include "frontend/viewer/epoch_time.h"
#include "frontend/viewer/magnifier.h"
#include "frontend/viewer/picture_choice.h"

namespace viewer {
namespace {

const char* const benchmark_title =
    "Pervatino: Quorvist r.2; 'Q'-Quit; 'Z'..'M'-MagFactor; '0'..'9'-ScrollStep; "
    "{Space|LeftButton}+MouseMove=Arrows; MouseWheel-MagScopeSize";
const char* const viewer_title =
    "Pervatino: Duvreko/Tarquimela r.2; 'Q'-Quit; 'Z'..'M'-MagFactor; '0'..'9'-ScrollStep; "
    "{Space|LeftButton}+MouseMove=Arrows; MouseWheel-MagScopeSize";
const char* const report_font = "Grivatol-Regular-V01.02b.ttf";

// One growth step: a new black canvas becomes the screen image, so the window
// takes its size, with its corner at (13, 13).
void grow(display::Display& d, state::State& s, int w, int h) {
  const int32_t previous = s.DEST_HANDLE;
  s.DEST_HANDLE = d.create_image(w, h);
  d.wait_window_open();
  d.move_window(13, 13);
  d.make_screen(s.DEST_HANDLE);
  // Only handles of -2 or below are freed, the range start_up also accepts as a loaded picture, so
  // a previous value of -1 or more is kept. The old canvas is freed only after the new one has
  // become the screen image.
  if (previous <= -2) d.free_image(previous);
  d.delay(0.05);
}

void viewer_settings(state::State& s) {
  s.RATIO = 1;
  s.MAGSIZ = s.BENCHMARKMODE == 1 ? 1200 : 700;
  s.MAGFACTOR = 1;
  s.SCRLSTP = 16;
  s.FRAMESPERSECOND = 500;
}

// The view's rectangles, the first view on the canvas, the pointer and the idle clock.
void first_view(display::Display& d, state::State& s) {
  s.TRG_HORIZONTALENDPOS = float(d.width(s.DEST_HANDLE) - 1);
  s.TRG_VERTICALENDPOS = float(d.height(s.DEST_HANDLE) - 1);
  s.SRC_HORIZONTALENDPOS = float(d.width(s.SOURCE_HANDLE) - 1);
  s.SRC_VERTICALENDPOS = float(d.height(s.SOURCE_HANDLE) - 1);
  s.DX1 = 0;
  s.DY1 = 0;
  s.SX1 = 0;
  s.SY1 = 0;
  // The offset is taken only if the picture has that many rows beyond the canvas. A 2000-row
  // picture on a 700-row canvas gives 1999 - 699 = 1300, so offsets up to 1300 apply; otherwise
  // the view starts at row 0.
  if (s.BENCHMARKMODE == 1 &&
      s.SRC_VERTICALENDPOS - s.TRG_VERTICALENDPOS >= s.SY1 + s.FOXGIRLVEROFF)
    s.SY1 = s.SY1 + s.FOXGIRLVEROFF;
  s.FIELDLINELENPNG = 6;

  d.copy(s.SOURCE_HANDLE, state::shown_picture_rect(s), s.DEST_HANDLE, state::canvas_rect(s));

  s.LASTX = float(d.mouse_x());
  s.LASTY = float(d.mouse_y());
  s.LASTHIT = EPOCHTIME(d);
  s.STEPPING = 10;
}

}  // namespace

void start_up(display::Display& d, state::State& s, const PictureChoice& choice) {
  s.PSPLIKE = d.current_directory();
  // PSPLIKE always ends in '/', so file names can be appended to it; an empty directory becomes
  // "/".
  if (s.PSPLIKE.empty() || s.PSPLIKE.back() != '/') s.PSPLIKE += '/';

  s.GETFIRSTLINEOFCLP = choice.candidate;
  std::string picture_path;
  if (choice.opens_viewer) {
    picture_path = s.GETFIRSTLINEOFCLP;
  } else {
    s.BENCHMARKMODE = 1;
    const std::string time = d.time_of_day();
    // The seconds are the time string's last two characters; a string shorter than two characters
    // gives 0.
    const int seconds = time.size() >= 2 ? std::atoi(time.substr(time.size() - 2).c_str()) : 0;
    const DefaultPicture backdrop = default_picture(seconds);
    picture_path = s.PSPLIKE + backdrop.file;
    s.FOXGIRLVEROFF = backdrop.offset;
  }
  // The picture decodes while the window grows; main starts the chosen one's
  // decoding before the window opens.
  if (!choice.opens_viewer || !d.decoding())
    d.start_decoding(std::make_unique<picture::PictureDecoding>(picture_path, d.available_memory()));

  d.set_title(s.BENCHMARKMODE == 1 ? benchmark_title : viewer_title);
  viewer_settings(s);

  s.MAXX = s.BENCHMARKMODE == 1 ? growth_size(1, 0) : growth_size(0, d.desktop_width());

  // With MAXX 10 the steps run from 672 x 420 up to 1120 x 700, then 1232 x 700 and 1344 x 700.
  // Below MAXX 6 only the two widening steps run.
  for (s.I = 6; s.I <= s.MAXX; s.I += 1) grow(d, s, state::to_int(s.I * 112.0f), state::to_int(s.I * 70.0f));
  for (s.I = s.MAXX + 1; s.I <= s.MAXX + 2; s.I += 1)
    grow(d, s, state::to_int(s.I * 112.0f), state::to_int(s.MAXX * 70.0f));

  build_mask(d, s);

  s.SOURCE_HANDLE = d.load_decoded_picture();
  // A handle of -1 or above means the load failed; the program reports it and ends with status 1.
  if (s.SOURCE_HANDLE >= -1) {
    d.report_failure("cannot load the picture " + picture_path + ": " + d.last_load_error());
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

state::State loop_start_state(display::Display& d, int32_t picture, int32_t canvas, float benchmark_mode,
                       float picture_offset) {
  state::State s;
  s.BENCHMARKMODE = benchmark_mode;
  s.FOXGIRLVEROFF = picture_offset;
  s.SOURCE_HANDLE = picture;
  s.DEST_HANDLE = canvas;
  viewer_settings(s);
  build_mask(d, s);
  first_view(d, s);
  return s;
}

}  // namespace viewer
