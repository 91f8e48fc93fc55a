#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "frontend/platform/platform.h"
#include "frontend/raster/image.h"
#include "frontend/raster/lens.h"
#include "frontend/raster/text.h"

namespace display {

// Handle of the built-in 8 x 16 font; loaded fonts get handles of 32 and up.
constexpr int32_t builtin_font = 16;

// What drawing on an image uses while it is the destination. Every image has
// its own, from its creation on.
struct DrawingState {
  uint32_t fg = 0xFFFFFFFF;
  uint32_t bg = 0xFF000000;
  int32_t font = builtin_font;
  raster::TextCursor cursor;
};

// An image as the services hand it out: its pixels, its drawing state and
// what is known about its pixels from the drawing done on them. Its pixels
// can be changed only through Surfaces::draw, which counts every change, so
// that work whose result would not change (a Present of what the window
// already shows, a hover over the same picture) can trust the count.
class Surface {
 public:
  explicit Surface(raster::Image pixels) : image_(std::move(pixels)) {}
  const raster::Image& image() const { return image_; }
  uint64_t changes() const { return changes_; }  // drawing operations so far

  DrawingState state;
  // The RGB last made transparent and the change count right after it.
  static constexpr uint64_t never = ~uint64_t(0);
  uint32_t see_through_rgb = 0;
  uint64_t see_through_at = never;
  // The image scaled for a lens, and the change count it was made at.
  std::unique_ptr<raster::LensMask> lens_mask;
  uint64_t lens_mask_at = 0;

 private:
  friend class Surfaces;
  raster::Image image_;
  uint64_t changes_ = 0;
};

// The handle table: images by handle (-2 and below; 0 names the screen
// image) and fonts (32 and up). A handle that names nothing is reported
// through Platform::report_failure with the operation's name.
class Surfaces {
 public:
  // The screen image starts as an image of its own, named only by handle 0.
  Surfaces(platform::Platform& platform, raster::Image start_screen);

  Surface* find(int32_t h);  // nullptr if unknown
  Surface* find_or_fault(int32_t h, const char* operation);
  int32_t add(raster::Image pixels);  // the new image's handle
  void erase(int32_t h);
  int live_images() const { return int(images_.size()) - 1; }

  int32_t screen() const { return screen_; }
  // h (not 0) becomes the screen image; the start-up image, which nothing
  // else can name, is dropped once replaced.
  void make_screen(int32_t h);

  // The only way pixels change: draw(Image&, DrawingState&) runs on h's
  // pixels and the change is counted. False (reported) if h names nothing.
  template <typename Change>
  bool draw(int32_t h, const char* operation, Change&& change) {
    Surface* s = find_or_fault(h, operation);
    if (!s) return false;
    change(s->image_, s->state);
    ++s->changes_;
    return true;
  }
  // The pixels for code that writes them directly (tests, benchmarks),
  // counted as a drawing operation; nullptr if h names nothing.
  raster::Image* edit(int32_t h);

  int32_t add_font(std::unique_ptr<raster::Font> font);
  bool has_font(int32_t f) const { return fonts_.count(f) != 0; }
  const raster::Font* font(int32_t f) const;  // nullptr for the built-in font or an unknown one

 private:
  platform::Platform& platform_;
  std::map<int32_t, std::unique_ptr<Surface>> images_;
  std::map<int32_t, std::unique_ptr<raster::Font>> fonts_;
  int32_t next_image_ = -2;
  int32_t next_font_ = 32;
  int32_t screen_ = 0;  // handle of the image that is the screen image
};

}  // namespace display
