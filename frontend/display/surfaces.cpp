/*
 * Keeps images and fonts by handle. Images get handles counting down from -2 and fonts count up
 * from 32. Handle 0 resolves, at each lookup, to whichever image is the screen image. Pixels
 * change only through draw or edit, and both raise the image's change count.
 */
#include "frontend/display/surfaces.h"

#include <string>

namespace display {

Surfaces::Surfaces(platform::Platform& platform, raster::Image start_screen) : platform_(platform) {
  images_[0] = std::make_unique<Surface>(std::move(start_screen));
}

Surface* Surfaces::find(int32_t h) {
  // While screen_ is 0, this looks up the start-up image stored under key 0.
  auto it = images_.find(h == 0 ? screen_ : h);
  return it == images_.end() ? nullptr : it->second.get();
}

Surface* Surfaces::find_or_fault(int32_t h, const char* operation) {
  Surface* s = find(h);
  if (!s) platform_.report_failure(std::string(operation) + ": no image has handle " + std::to_string(h));
  return s;
}

int32_t Surfaces::add(raster::Image pixels) {
  auto surface = std::make_unique<Surface>(std::move(pixels));
  const int32_t handle = next_image_;
  images_[handle] = std::move(surface);
  // A freed handle is never given out again.
  --next_image_;
  return handle;
}

void Surfaces::erase(int32_t h) { images_.erase(h); }

void Surfaces::make_screen(int32_t h) {
  if (h == 0 || h == screen_) return;
  // The start-up image is dropped only when it was the screen image. An image replaced later stays
  // under its own handle.
  if (screen_ == 0) images_.erase(0);
  screen_ = h;
}

raster::Image* Surfaces::edit(int32_t h) {
  Surface* s = find(h);
  if (!s) return nullptr;
  // The count is raised before the caller writes, so a count recorded earlier no longer matches.
  ++s->changes_;
  return &s->image_;
}

int32_t Surfaces::add_font(std::unique_ptr<raster::Font> font) {
  const int32_t handle = next_font_++;
  fonts_[handle] = std::move(font);
  return handle;
}

const raster::Font* Surfaces::font(int32_t f) const {
  auto it = fonts_.find(f);
  return it == fonts_.end() ? nullptr : it->second.get();
}

}  // namespace display
