/*
 * Carries out the program's image, drawing, text and window calls on top of the platform and the
 * surfaces table. Images and fonts are addressed by int32 handles; unknown handles and bad
 * arguments are reported through report_failure, and the call returns -1, 0 or nothing. Drawing
 * goes to the destination surface dest_. show_screen and present read surface 0. The pacer calls
 * back into pump_window and show_screen, so events and frames flow through the pacer's ticks.
 */
#include "frontend/display/display.h"

#include <cstdio>
#include <new>

#include "frontend/display/font_file.h"
#include "frontend/display/truth.h"
#include "frontend/picture/memory_need.h"
#include "frontend/picture/picture.h"
#include "frontend/raster/raster.h"

namespace display {

namespace {

// How often the wait for the window to open looks again.
constexpr double window_poll_ms = 5;

}  // namespace

// The surfaces table starts with a blank image at the platform's initial screen size. The pacer
// gets callbacks for pumping events and showing the screen.
Display::Display(platform::Platform& platform)
    : platform_(platform),
      surfaces_(platform, raster::Image(platform::initial_screen_width, platform::initial_screen_height)),
      pacer_(platform, [this] { pump_window(); }, [this] { show_screen(); }) {}

Display::~Display() = default;

// --- images --------------------------------------------------------------

const raster::Image* Display::image(int32_t h) {
  // An unknown handle gives null here without a report, unlike the find_or_fault calls.
  Surface* s = surfaces_.find(h);
  return s ? &s->image() : nullptr;
}

raster::Image* Display::edit_image(int32_t h) { return surfaces_.edit(h); }

uint64_t Display::change_count(int32_t h) {
  // An unknown handle is reported and counts as 0 changes.
  Surface* s = surfaces_.find_or_fault(h, "Change count");
  return s ? s->changes() : 0;
}

const DrawingState* Display::drawing_state(int32_t h) {
  Surface* s = surfaces_.find(h);
  return s ? &s->state : nullptr;
}

int32_t Display::create_image(int w, int h) {
  // Sizes are checked before memory, so a negative side never reaches the byte count.
  if (w <= 0 || h <= 0) {
    platform_.report_failure("Create image: size " + std::to_string(w) + " x " + std::to_string(h) +
                             " is not positive");
    return -1;
  }
  if (w > raster::max_image_side || h > raster::max_image_side) {
    platform_.report_failure("Create image: " + std::to_string(w) + " x " + std::to_string(h) + " has a side over " +
                             std::to_string(raster::max_image_side) + " pixels");
    return -1;
  }
  // Refused here rather than handed to an overcommitting allocator, whose
  // zero-fill would let the system end the process. A picture still decoding
  // counts in full until it is taken: the system may not show yet what it
  // will take, and where it does, counting it twice errs towards a refusal.
  const uint64_t decoding = decoding_ ? decoding_->memory_claim() : 0;
  // Four bytes per pixel: 1000 x 1000 asks for 4,000,000 bytes, plus any picture still decoding.
  const std::string shortfall =
      picture::memory_shortfall(4 * uint64_t(w) * uint64_t(h) + decoding, platform_.available_memory());
  if (!shortfall.empty()) {
    platform_.report_failure("Create image: " + std::to_string(w) + " x " + std::to_string(h) +
                             (decoding ? " with the picture being decoded " : " ") + shortfall);
    return -1;
  }
  // An allocation failure is still caught even after the memory check passed.
  try {
    return surfaces_.add(raster::Image(w, h));
  } catch (const std::bad_alloc&) {
    platform_.report_failure("Create image: out of memory for " + std::to_string(w) + " x " +
                             std::to_string(h));
    return -1;
  }
}

int32_t Display::load_picture(const std::string& path) {
  raster::Image pixels;
  // The error is cleared first so a success never leaves an old message behind; on failure the new
  // message stays for the caller.
  load_error_.clear();
  if (!picture::load_picture_file(path, pixels, load_error_, platform_.available_memory())) return -1;
  return surfaces_.add(std::move(pixels));
}

int32_t Display::load_decoded_picture() {
  load_error_.clear();
  if (!decoding_) {
    load_error_ = "no picture is being decoded";
    return -1;
  }
  raster::Image pixels;
  const bool loaded = decoding_->take(pixels, load_error_);
  // The decode is dropped whether take succeeded or not, so a second call reports that nothing is
  // being decoded.
  decoding_.reset();
  if (!loaded) return -1;
  return surfaces_.add(std::move(pixels));
}

void Display::free_image(int32_t h) {
  if (!surfaces_.find_or_fault(h, "Free image")) return;
  // Handle 0 and the current screen cannot be freed, since the window shows them.
  if (h == 0 || h == screen()) {
    platform_.report_failure("Free image: " + std::to_string(h) + " is the screen image, which the window shows");
    return;
  }
  surfaces_.erase(h);
  // Drawing goes back to the screen image once its destination is gone.
  if (dest_ == h) dest_ = 0;
}

int Display::width(int32_t h) {
  Surface* s = surfaces_.find_or_fault(h, "Width");
  return s ? s->image().w : 0;
}

int Display::height(int32_t h) {
  Surface* s = surfaces_.find_or_fault(h, "Height");
  return s ? s->image().h : 0;
}

// The new screen also becomes the drawing destination, and the pacer is told to follow it at once.
void Display::make_screen(int32_t h) {
  if (!surfaces_.find_or_fault(h, "Make screen image")) return;
  surfaces_.make_screen(h);
  dest_ = h;
  pacer_.follow_now();
}

void Display::select_destination(int32_t h) {
  if (!surfaces_.find_or_fault(h, "Select destination")) return;
  dest_ = h;
}

// --- drawing -------------------------------------------------------------

void Display::set_foreground(uint32_t c) {
  if (Surface* s = dest_or_fault("Set foreground")) s->state.fg = c;
}

void Display::set_background(uint32_t c) {
  if (Surface* s = dest_or_fault("Set background")) s->state.bg = c;
}

void Display::clear() {
  draw_on_destination("Clear", [](raster::Image& img, DrawingState& st) { raster::clear(img, st.bg); });
}

void Display::make_transparent(uint32_t c, int32_t h) {
  Surface* s = surfaces_.find_or_fault(h, "Make colour transparent");
  if (!s) return;
  // The magnifier asks this of its mask on every lens; only the first call finds anything to do.
  const uint32_t rgb = c & 0x00FFFFFFu;
  // Skipped when the surface has not changed since the last call with this colour.
  if (s->see_through_at == s->changes() && s->see_through_rgb == rgb) return;
  surfaces_.draw(h, "Make colour transparent",
                 [c](raster::Image& img, DrawingState&) { raster::make_transparent(img, c); });
  // Stored after the draw so the change count includes this call's own change; the next identical
  // call then matches and returns early.
  s->see_through_rgb = rgb;
  s->see_through_at = s->changes();
}

void Display::circle(int cx, int cy, int r, uint32_t c) {
  draw_on_destination("Circle", [&](raster::Image& img, DrawingState&) { circle_outline(img, cx, cy, r, c); });
}

void Display::span(int x1, int x2, int y, uint32_t c) {
  draw_on_destination("Span", [&](raster::Image& img, DrawingState&) { raster::span(img, x1, x2, y, c); });
}

void Display::pixel(int x, int y, uint32_t c) {
  draw_on_destination("Pixel", [&](raster::Image& img, DrawingState&) { raster::pixel(img, x, y, c); });
}

void Display::copy(int32_t src, std::optional<raster::Rect> from, int32_t dst, std::optional<raster::Rect> to) {
  Surface* s = surfaces_.find_or_fault(src, "Copy");
  if (!s || !surfaces_.find_or_fault(dst, "Copy")) return;
  const raster::Image& si = s->image();
  surfaces_.draw(dst, "Copy", [&](raster::Image& di, DrawingState&) {
    // The default rectangles cover the whole image with inclusive corners, so x2 is w - 1.
    raster::copy(di, to.value_or(raster::Rect{0, 0, di.w - 1, di.h - 1}), si,
                 from.value_or(raster::Rect{0, 0, si.w - 1, si.h - 1}));
  });
}

void Display::copy_to(int32_t src, std::optional<raster::Rect> from, int32_t dst, int x, int y) {
  Surface* s = surfaces_.find_or_fault(src, "Copy");
  if (!s || !surfaces_.find_or_fault(dst, "Copy")) return;
  const raster::Image& si = s->image();
  const raster::Rect f = from.value_or(raster::Rect{0, 0, si.w - 1, si.h - 1});
  surfaces_.draw(dst, "Copy", [&](raster::Image& di, DrawingState&) {
    // The destination is the same size as the source: from {0,0,9,9} to (5,5) gives {5,5,14,14}.
    raster::copy(di, raster::Rect{x, y, x + (f.x2 - f.x1), y + (f.y2 - f.y1)}, si, f);
  });
}

void Display::draw_lens(int32_t src, raster::Rect from, int32_t mask, int size, uint32_t see_through, int32_t dst,
                        int x, int y) {
  Surface* s = surfaces_.find_or_fault(src, "Lens");
  Surface* m = surfaces_.find_or_fault(mask, "Lens");
  if (!s || !m || !surfaces_.find_or_fault(dst, "Lens")) return;
  if (size <= 0) {
    platform_.report_failure("Lens: size " + std::to_string(size) + " is not positive");
    return;
  }
  // The scaled mask is cached on the mask surface and rebuilt only when the size changes or the
  // mask has been drawn on.
  if (!m->lens_mask || m->lens_mask->size != size || m->lens_mask_at != m->changes()) {
    m->lens_mask = std::make_unique<raster::LensMask>(lens_mask(m->image(), size));
    m->lens_mask_at = m->changes();
  }
  const raster::LensMask& scaled = *m->lens_mask;
  surfaces_.draw(dst, "Lens", [&](raster::Image& di, DrawingState&) {
    raster::draw_lens(di, x, y, s->image(), from, scaled, see_through);
  });
}

// --- text ----------------------------------------------------------------

raster::TextStyle Display::text_style(const DrawingState& state) const {
  return {surfaces_.font(state.font), state.fg, state.bg};
}

int32_t Display::load_font(const std::string& path, int size) {
  if (size <= 0) {
    platform_.report_failure("Load font: size " + std::to_string(size) + " is not positive");
    return -1;
  }
  load_error_.clear();
  std::unique_ptr<raster::Font> font = load_font_file(path, size, load_error_);
  if (!font) return -1;
  return surfaces_.add_font(std::move(font));
}

void Display::select_font(int32_t f) {
  // The built-in font has no entry in the table, so it is accepted by its handle alone.
  if (f != builtin_font && !surfaces_.has_font(f)) {
    platform_.report_failure("Select font: no font has handle " + std::to_string(f));
    return;
  }
  Surface* s = dest_or_fault("Select font");
  if (!s) return;
  s->state.font = f;
  // Changing the font resets the text cursor, since rows and columns depend on the font's cell
  // size.
  s->state.cursor = raster::TextCursor{};
}

void Display::print_text(int x, int y, const std::string& text) {
  draw_on_destination("Print text", [&](raster::Image& img, DrawingState& st) {
    raster::print_text(img, x, y, text, text_style(st));
  });
}

void Display::locate(int row, int col) {
  if (Surface* s = dest_or_fault("Locate")) s->state.cursor = raster::TextCursor{row, col};
}

void Display::print_piece(const std::string& text) {
  draw_on_destination("Print", [&](raster::Image& img, DrawingState& st) {
    raster::print_piece(img, st.cursor, text, text_style(st));
  });
}

void Display::end_line() {
  if (Surface* s = dest_or_fault("Print")) raster::end_line(s->state.cursor);
}

void Display::print_line(int row, int col, const std::string& text) {
  // Each of the three steps reports its own failure when there is no destination.
  locate(row, col);
  print_piece(text);
  end_line();
}

int Display::char_width() {
  Surface* s = dest_or_fault("Character width");
  // Passes a null font when there is no destination.
  return raster::char_width(s ? text_style(s->state).font : nullptr);
}

int Display::row_height() {
  Surface* s = dest_or_fault("Row height");
  return raster::row_height(s ? text_style(s->state).font : nullptr);
}

// --- window --------------------------------------------------------------

void Display::pump_window() {
  // Ends the program with status 0 when the platform stops delivering events.
  if (!platform_.pump_events(queues_)) end_program(0);
}

void Display::set_title(const std::string& title) { platform_.set_title(title); }

void Display::move_window(int x, int y) { platform_.move_window(x, y); }

int Display::desktop_width() {
  wait_window_open();
  return platform_.desktop_width();
}

int Display::window_open() {
  // Ticks first so that events are pumped before the window's state is read.
  pacer_.tick();
  return truth(platform_.window_open());
}

void Display::wait_window_open() {
  pacer_.tick();
  // Polls every 5 ms, ticking the pacer between looks so events keep flowing.
  while (!platform_.window_open()) {
    platform_.sleep_ms(window_poll_ms);
    pacer_.tick();
  }
}

void Display::show_screen() {
  const Surface* s = surfaces_.find(0);
  platform_.show(s->image());
  // Records which screen was shown and at which change count, for present to compare against.
  shown_ = true;
  shown_screen_ = screen();
  shown_changes_ = s->changes();
}

// With the window's renderer in software a Present costs milliseconds; the
// loop presents hundreds of times a second, mostly what is already shown.
// The window keeps its frame and draws it again itself when uncovered.
void Display::present() {
  // True only when this same screen, with no change since it was shown, is already on display; the
  // pacer is then told there is no new frame.
  const bool shown = shown_ && shown_screen_ == screen() && shown_changes_ == surfaces_.find(0)->changes();
  pacer_.present(!shown);
}

}  // namespace display
