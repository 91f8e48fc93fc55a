#include "display/display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "raster/memory_need.h"
#include "raster/picture.h"
#include "raster/raster.h"

namespace display {

namespace {

// How often the wait for the window to open looks again.
constexpr double window_poll_ms = 5;

int32_t truth(bool b) { return b ? -1 : 0; }

std::string two_digits(int v) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d", v);
  return s;
}

}  // namespace

Display::Display(Platform& platform)
    : platform_(platform),
      pacer_(platform, [this] { pump_window(); }, [this] { show_screen(); }) {
  images_[0] = std::make_unique<Surface>(Image(initial_screen_width, initial_screen_height));
}

Display::~Display() = default;

// --- images --------------------------------------------------------------

Display::Surface* Display::find_surface(int32_t h) {
  auto it = images_.find(h == 0 ? screen_ : h);
  return it == images_.end() ? nullptr : it->second.get();
}

Display::Surface* Display::surface_or_fault(int32_t h, const char* operation) {
  Surface* s = find_surface(h);
  if (!s) platform_.report_failure(std::string(operation) + ": no image has handle " + std::to_string(h));
  return s;
}

Display::Surface* Display::dest_or_fault(const char* operation) { return surface_or_fault(dest_, operation); }

const Image* Display::image(int32_t h) {
  Surface* s = find_surface(h);
  return s ? &s->image : nullptr;
}

Image* Display::edit_image(int32_t h) {
  Surface* s = find_surface(h);
  if (!s) return nullptr;
  ++s->changes;
  return &s->image;
}

uint64_t Display::change_count(int32_t h) {
  Surface* s = surface_or_fault(h, "Change count");
  return s ? s->changes : 0;
}

const DrawingState* Display::drawing_state(int32_t h) {
  Surface* s = find_surface(h);
  return s ? &s->state : nullptr;
}

int Display::live_images() const { return int(images_.size()) - 1; }

int32_t Display::create_image(int w, int h) {
  if (w <= 0 || h <= 0) {
    platform_.report_failure("Create image: size " + std::to_string(w) + " x " + std::to_string(h) +
                             " is not positive");
    return -1;
  }
  if (w > max_image_side || h > max_image_side) {
    platform_.report_failure("Create image: " + std::to_string(w) + " x " + std::to_string(h) + " has a side over " +
                             std::to_string(max_image_side) + " pixels");
    return -1;
  }
  // Refused here rather than handed to an overcommitting allocator, whose
  // zero-fill would let the system end the process.
  const std::string shortfall = memory_shortfall(4 * uint64_t(w) * uint64_t(h), platform_.available_memory());
  if (!shortfall.empty()) {
    platform_.report_failure("Create image: " + std::to_string(w) + " x " + std::to_string(h) + " " + shortfall);
    return -1;
  }
  try {
    auto surface = std::make_unique<Surface>(Image(w, h));
    int32_t handle = next_image_--;
    images_[handle] = std::move(surface);
    return handle;
  } catch (const std::bad_alloc&) {
    platform_.report_failure("Create image: out of memory for " + std::to_string(w) + " x " +
                             std::to_string(h));
    return -1;
  }
}

int32_t Display::load_picture(const std::string& path) {
  auto surface = std::make_unique<Surface>();
  load_error_.clear();
  if (!load_picture_file(path, surface->image, load_error_, platform_.available_memory())) return -1;
  int32_t handle = next_image_--;
  images_[handle] = std::move(surface);
  return handle;
}

int32_t Display::load_decoded_picture() {
  load_error_.clear();
  if (!decoding_) {
    load_error_ = "no picture is being decoded";
    return -1;
  }
  auto surface = std::make_unique<Surface>();
  const bool loaded = decoding_->take(surface->image, load_error_);
  decoding_.reset();
  if (!loaded) return -1;
  int32_t handle = next_image_--;
  images_[handle] = std::move(surface);
  return handle;
}

void Display::free_image(int32_t h) {
  if (!surface_or_fault(h, "Free image")) return;
  if (h == 0 || h == screen_) {
    platform_.report_failure("Free image: " + std::to_string(h) + " is the screen image, which the window shows");
    return;
  }
  images_.erase(h);
  // Drawing goes back to the screen image once its destination is gone.
  if (dest_ == h) dest_ = 0;
}

int Display::width(int32_t h) {
  Surface* s = surface_or_fault(h, "Width");
  return s ? s->image.w : 0;
}

int Display::height(int32_t h) {
  Surface* s = surface_or_fault(h, "Height");
  return s ? s->image.h : 0;
}

void Display::make_screen(int32_t h) {
  if (!surface_or_fault(h, "Make screen image")) return;
  if (h != 0 && h != screen_) {
    // The start-up image has no handle of its own: once replaced, nothing can name it.
    if (screen_ == 0) images_.erase(0);
    screen_ = h;
  }
  dest_ = h;
  pacer_.follow_now();
}

void Display::select_destination(int32_t h) {
  if (!surface_or_fault(h, "Select destination")) return;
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
  if (Surface* s = dest_or_fault("Clear")) {
    display::clear(s->image, s->state.bg);
    ++s->changes;
  }
}

void Display::make_transparent(uint32_t c, int32_t h) {
  Surface* s = surface_or_fault(h, "Make colour transparent");
  if (!s) return;
  // The magnifier asks this of its mask on every lens; only the first call finds anything to do.
  const uint32_t rgb = c & 0x00FFFFFFu;
  if (s->see_through_at == s->changes && s->see_through_rgb == rgb) return;
  display::make_transparent(s->image, c);
  s->see_through_rgb = rgb;
  s->see_through_at = ++s->changes;
}

void Display::circle(int cx, int cy, int r, uint32_t c) {
  if (Surface* s = dest_or_fault("Circle")) {
    circle_outline(s->image, cx, cy, r, c);
    ++s->changes;
  }
}

void Display::span(int x1, int x2, int y, uint32_t c) {
  if (Surface* s = dest_or_fault("Span")) {
    display::span(s->image, x1, x2, y, c);
    ++s->changes;
  }
}

void Display::pixel(int x, int y, uint32_t c) {
  if (Surface* s = dest_or_fault("Pixel")) {
    display::pixel(s->image, x, y, c);
    ++s->changes;
  }
}

void Display::copy(int32_t src, std::optional<Rect> from, int32_t dst, std::optional<Rect> to) {
  Surface* s = surface_or_fault(src, "Copy");
  Surface* d = surface_or_fault(dst, "Copy");
  if (!s || !d) return;
  const Image& si = s->image;
  Image& di = d->image;
  display::copy(di, to.value_or(Rect{0, 0, di.w - 1, di.h - 1}), si,
                from.value_or(Rect{0, 0, si.w - 1, si.h - 1}));
  ++d->changes;
}

void Display::copy_to(int32_t src, std::optional<Rect> from, int32_t dst, int x, int y) {
  Surface* s = surface_or_fault(src, "Copy");
  Surface* d = surface_or_fault(dst, "Copy");
  if (!s || !d) return;
  const Rect f = from.value_or(Rect{0, 0, s->image.w - 1, s->image.h - 1});
  display::copy(d->image, Rect{x, y, x + (f.x2 - f.x1), y + (f.y2 - f.y1)}, s->image, f);
  ++d->changes;
}

void Display::draw_lens(int32_t src, Rect from, int32_t mask, int size, uint32_t see_through, int32_t dst, int x,
                        int y) {
  Surface* s = surface_or_fault(src, "Lens");
  Surface* m = surface_or_fault(mask, "Lens");
  Surface* d = surface_or_fault(dst, "Lens");
  if (!s || !m || !d) return;
  if (size <= 0) {
    platform_.report_failure("Lens: size " + std::to_string(size) + " is not positive");
    return;
  }
  if (!m->lens_mask || m->lens_mask->size != size || m->lens_mask_at != m->changes) {
    m->lens_mask = std::make_unique<LensMask>(lens_mask(m->image, size));
    m->lens_mask_at = m->changes;
  }
  display::draw_lens(d->image, x, y, s->image, from, *m->lens_mask, see_through);
  ++d->changes;
}

// --- text ----------------------------------------------------------------

TextStyle Display::text_style(const DrawingState& state) const {
  auto it = fonts_.find(state.font);
  return {it == fonts_.end() ? nullptr : it->second.get(), state.fg, state.bg};
}

int32_t Display::load_font(const std::string& path, int size) {
  if (size <= 0) {
    platform_.report_failure("Load font: size " + std::to_string(size) + " is not positive");
    return -1;
  }
  load_error_.clear();
  std::unique_ptr<Font> font = display::load_font(path, size, load_error_);
  if (!font) return -1;
  int32_t handle = next_font_++;
  fonts_[handle] = std::move(font);
  return handle;
}

void Display::select_font(int32_t f) {
  if (f != builtin_font && fonts_.count(f) == 0) {
    platform_.report_failure("Select font: no font has handle " + std::to_string(f));
    return;
  }
  Surface* s = dest_or_fault("Select font");
  if (!s) return;
  s->state.font = f;
  s->state.cursor = TextCursor{};
}

void Display::print_text(int x, int y, const std::string& text) {
  if (Surface* s = dest_or_fault("Print text")) {
    display::print_text(s->image, x, y, text, text_style(s->state));
    ++s->changes;
  }
}

void Display::locate(int row, int col) {
  if (Surface* s = dest_or_fault("Locate")) s->state.cursor = TextCursor{row, col};
}

void Display::print_piece(const std::string& text) {
  if (Surface* s = dest_or_fault("Print")) {
    display::print_piece(s->image, s->state.cursor, text, text_style(s->state));
    ++s->changes;
  }
}

void Display::end_line() {
  if (Surface* s = dest_or_fault("Print")) display::end_line(s->state.cursor);
}

void Display::print_line(int row, int col, const std::string& text) {
  locate(row, col);
  print_piece(text);
  end_line();
}

int Display::char_width() {
  Surface* s = dest_or_fault("Character width");
  return display::char_width(s ? text_style(s->state).font : nullptr);
}

int Display::row_height() {
  Surface* s = dest_or_fault("Row height");
  return display::row_height(s ? text_style(s->state).font : nullptr);
}

// --- window --------------------------------------------------------------

void Display::pump_window() {
  if (!platform_.pump_events(queues_)) end_program(0);
}

void Display::set_title(const std::string& title) { platform_.set_title(title); }

void Display::move_window(int x, int y) { platform_.move_window(x, y); }

int Display::desktop_width() {
  wait_window_open();
  return platform_.desktop_width();
}

int Display::window_open() {
  pacer_.tick();
  return truth(platform_.window_open());
}

void Display::wait_window_open() {
  pacer_.tick();
  while (!platform_.window_open()) {
    platform_.sleep_ms(window_poll_ms);
    pacer_.tick();
  }
}

void Display::show_screen() {
  const Surface* s = find_surface(0);
  platform_.show(s->image);
  shown_ = true;
  shown_screen_ = screen_;
  shown_changes_ = s->changes;
}

// With the window's renderer in software a Present costs milliseconds; the
// loop presents hundreds of times a second, mostly what is already shown.
// The window keeps its frame and draws it again itself when uncovered.
void Display::present() {
  const bool shown = shown_ && shown_screen_ == screen_ && shown_changes_ == find_surface(0)->changes;
  pacer_.present(!shown);
}

// --- mouse ---------------------------------------------------------------

int Display::next_mouse() {
  pacer_.tick();
  return truth(queues_.next_mouse(current_));
}

int Display::mouse_x() { return std::clamp(current_.x, 0, find_surface(0)->image.w - 1); }

int Display::mouse_y() { return std::clamp(current_.y, 0, find_surface(0)->image.h - 1); }

int Display::mouse_button(int n) {
  switch (n) {
    case 1: return truth(current_.left);
    case 2: return truth(current_.right);
    case 3: return truth(current_.middle);
  }
  platform_.report_failure("Mouse button: " + std::to_string(n) + " is not 1, 2 or 3");
  return 0;
}

int Display::mouse_wheel() { return current_.wheel; }

void Display::move_pointer(int x, int y) {
  const Image& screen = find_surface(0)->image;
  if (x < 0 || y < 0 || x >= screen.w || y >= screen.h) {
    platform_.report_failure("Move pointer: (" + std::to_string(x) + ", " + std::to_string(y) +
                             ") lies outside the screen image");
    return;
  }
  platform_.move_pointer(x, y);
}

void Display::pointer_shape(PointerShape shape) { platform_.set_pointer_shape(shape); }

// --- keyboard ------------------------------------------------------------

int32_t Display::key_hit() {
  pacer_.tick();
  return queues_.next_key_event();
}

int Display::key_down(int32_t code) {
  pacer_.tick();
  return truth(queues_.is_down(code));
}

std::string Display::key_text() {
  pacer_.tick();
  return queues_.next_typed();
}

// --- system --------------------------------------------------------------

std::string Display::clipboard_text() { return platform_.clipboard_text(); }

std::string Display::command_line() { return platform_.command_line(); }

int Display::file_exists(const std::string& path) { return truth(platform_.file_exists(path)); }

std::string Display::current_directory() { return platform_.current_directory(); }

std::string Display::time_of_day() {
  std::tm t = platform_.local_time();
  return two_digits(t.tm_hour) + ":" + two_digits(t.tm_min) + ":" + two_digits(t.tm_sec);
}

std::string Display::date() {
  std::tm t = platform_.local_time();
  char year[16];
  std::snprintf(year, sizeof year, "%04d", t.tm_year + 1900);
  return two_digits(t.tm_mon + 1) + "-" + two_digits(t.tm_mday) + "-" + year;
}

void Display::shell(const std::string& command_line) {
  if (command_line.empty()) {
    platform_.report_failure("Shell command: the command line is empty");
    return;
  }
  pump_window();
  // The one update before the command; the window then waits for its end.
  pacer_.follow_now();
  platform_.run_shell(command_line);
}

void Display::end_program(int status) {
  decoding_.reset();
  platform_.end_program(status);
  // Never reached: the compiler cannot see through the virtual call that it does not return.
  std::abort();
}

void Display::delay(double seconds) { pacer_.wait_until(platform_.monotonic_ms() + seconds * 1000); }

void Display::frame_limit(double frames_per_second) {
  if (!(frames_per_second > 0)) {
    platform_.report_failure("Frame limit: " + std::to_string(frames_per_second) + " frames per second is not positive");
    return;
  }
  pacer_.frame_limit(frames_per_second);
}

}  // namespace display
