// A long session of the viewer loop on the headless platform: hovering with
// the magnifier on, the wheel over the magnifier's whole range, drags with the
// space bar and the left button, arrows, digits and letters, until 100,000
// passes have run; then "q". Every image the loop makes for itself
// must be gone again, and the heap must not grow. The program is linked with
// LeakSanitizer, which checks at exit that nothing was lost on the way.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>

#include "frontend/display/display.h"
#include "frontend/platform/headless_platform.h"
#include "frontend/viewer/loop.h"
#include "frontend/viewer/startup.h"

namespace {

// Bytes held by operator new, counted by the size malloc gave each block.
size_t heap_bytes = 0;

void* counted(void* p) {
  if (!p) throw std::bad_alloc();
  heap_bytes += malloc_usable_size(p);
  return p;
}

void uncounted(void* p) {
  if (!p) return;
  heap_bytes -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(size_t n) { return counted(std::malloc(n ? n : 1)); }
void* operator new[](size_t n) { return counted(std::malloc(n ? n : 1)); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, size_t) noexcept { uncounted(p); }
void operator delete[](void* p, size_t) noexcept { uncounted(p); }

namespace {

using platform::MouseMessage;

long resident_kib() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
  std::fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

constexpr size_t passes_wanted = 100000;
constexpr size_t warm_passes = 10000;

// The user: one scripted action after another, each a few input events a
// millisecond or so apart, chosen by a fixed-seed generator so every run is
// the same session.
class User {
 public:
  User(int screen_w, int screen_h) : w_(screen_w), h_(screen_h) {}

  // Feeds the next event when its time has come.
  void act(double now, platform::InputQueues& q, const state::State& s) {
    if (now < next_at_) return;
    if (step_ == 0) action_ = int(rng_() % 8);
    // Drag passes have no frame limit: their events come closer together so
    // that drags do not crowd out the hover passes.
    next_at_ = now + (action_ >= 6 ? 0.05 : 1 + double(rng_() % 3));
    const bool last = step(q, s);
    step_ = last ? 0 : step_ + 1;
  }

  // No button or key is held between two actions.
  bool between_actions() const { return step_ == 0; }

  int magsiz_min = 10000, magsiz_max = 0;
  size_t actions = 0;

 private:
  MouseMessage somewhere(bool left = false) {
    MouseMessage m;
    m.x = int(rng_() % unsigned(w_));
    m.y = int(rng_() % unsigned(h_));
    m.left = left;
    return m;
  }

  void type(platform::InputQueues& q, char c) {
    q.key_pressed(c, std::string(1, c));
    q.key_released(c);
  }

  // One event of the current action; true on its last.
  bool step(platform::InputQueues& q, const state::State& s) {
    if (step_ == 0) ++actions;
    magsiz_min = std::min<int>(magsiz_min, s.MAGSIZ);
    magsiz_max = std::max<int>(magsiz_max, s.MAGSIZ);
    switch (action_) {
      case 0:  // hover
      case 1:
        q.push_mouse(somewhere());
        return step_ == 3;
      case 2:
        // The wheel: now and then a sweep with the magnifier on, twelve
        // notches up the whole range and twelve back down; otherwise a notch
        // that keeps the lens small, as a lens of 1300 pixels costs forty
        // times one of 200. (With the magnifier off a notch whose first
        // message a hover pass takes is lost, as the loop intends.)
        if (step_ == 0) sweeping_ = rng_() % 32 == 0;
        if (!sweeping_) {
          q.push_wheel_notch(somewhere(), s.MAGSIZ > 300 || rng_() % 2 ? 1 : -1);
          return true;
        }
        if (step_ == 0) {
          type(q, 'z');
          return false;
        }
        q.push_wheel_notch(somewhere(), step_ <= 12 ? -1 : 1);
        return step_ == 24;
      case 3:  // the magnifier on at one of its factors, or a letter that turns it off
        type(q, "zxcvbnmZXCVBNMakeyw"[rng_() % 19]);
        return true;
      case 4:  // a scroll step, and the magnifier back on
        type(q, step_ == 0 ? char('0' + rng_() % 10) : 'x');
        return step_ == 1;
      case 5: {  // arrows
        const int32_t codes[] = {platform::keycode::up, platform::keycode::down, platform::keycode::left,
                                 platform::keycode::right, platform::keycode::home};
        const int32_t code = codes[rng_() % 5];
        q.key_pressed(code, std::string(1, '\0') + char(code / 256));
        q.key_released(code);
        return step_ == 3;
      }
      case 6:  // a drag with the left button, released at its end
        q.push_mouse(somewhere(step_ < 5));
        return step_ == 5;
      default:  // a drag with the space bar held
        if (step_ == 0) q.key_pressed(' ', " ");
        if (step_ > 0 && step_ < 5) q.push_mouse(somewhere());
        if (step_ == 5) q.key_released(' ');
        return step_ == 5;
    }
  }

  int w_, h_;
  std::mt19937 rng_{20260101};
  double next_at_ = 0;
  int action_ = 0;
  int step_ = 0;
  bool sweeping_ = false;
};

TEST(Soak, HundredThousandPassesFreeEveryScratchImageAndKeepTheHeapFlat) {
  const int canvas_w = 320, canvas_h = 200, picture_w = 900, picture_h = 700;
  platform::HeadlessPlatform p;
  p.keep_show_copies = false;
  display::Display d(p);
  const int32_t canvas = d.create_image(canvas_w, canvas_h);
  d.make_screen(canvas);
  const int32_t shown = d.create_image(picture_w, picture_h);
  raster::Image& picture = *d.edit_image(shown);
  for (int y = 0; y < picture_h; ++y)
    for (int x = 0; x < picture_w; ++x) picture.at(x, y) = 0xFF000040u | uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8;
  // Picture-viewer mode: the 700-pixel mask, which keeps its size.
  state::State s = viewer::loop_start_state(d, shown, canvas, 0, 0);

  // The program's own images: the picture and the mask (the canvas is the screen image).
  const int own_images = d.live_images();
  ASSERT_NE(d.image(s.MSK), nullptr);

  User user(canvas_w, canvas_h);
  int most_images = own_images;
  size_t heap_warm = 0, heap_end = 0;
  long rss_start = resident_kib(), rss_warm = 0, rss_end = 0;
  bool quit_sent = false;
  // Pointer shapes tell the passes apart: hidden for a hover with the
  // magnifier, the default for one without, the crosshair for a drag pass.
  size_t magnified = 0, plain = 0, dragged = 0;
  p.on_pump = [&](double now, platform::InputQueues& q) {
    p.advance_ms(0.01);  // every platform call takes a little time
    most_images = std::max(most_images, d.live_images());
    for (platform::PointerShape shape : p.pointer_shapes) {
      if (shape == platform::PointerShape::Hidden) ++magnified;
      if (shape == platform::PointerShape::Default) ++plain;
      if (shape == platform::PointerShape::Crosshair) ++dragged;
    }
    // The platform's own records of the session would grow with it.
    p.show_times.clear();
    p.pointer_shapes.clear();
    p.pointer_moves.clear();
    p.failures.clear();
    const size_t passes = magnified + plain + dragged;
    if (passes >= warm_passes && heap_warm == 0) {
      heap_warm = heap_bytes;
      rss_warm = resident_kib();
    }
    if (passes < passes_wanted || !user.between_actions()) {
      user.act(now, q, s);
    } else if (!quit_sent) {
      heap_end = heap_bytes;
      rss_end = resident_kib();
      quit_sent = true;
      q.key_pressed('q', "q");
    }
  };

  int status = -1;
  try {
    viewer::viewer_loop(d, s);
  } catch (const platform::ProgramEnded& e) {
    status = e.status;
  }
  ASSERT_EQ(status, 0);
  EXPECT_GE(magnified + plain + dragged, passes_wanted);
  EXPECT_GE(magnified, 1000u);
  EXPECT_GE(plain, 1000u);
  EXPECT_GE(dragged, 1000u);
  EXPECT_EQ(user.magsiz_min, 200);
  EXPECT_EQ(user.magsiz_max, 1300);
  // At most one scratch image at a time besides the program's own images; after "q"
  // only the mask is left, the picture being freed by the quit.
  EXPECT_LE(most_images, own_images + 1);
  EXPECT_EQ(d.live_images(), own_images - 1);
  EXPECT_EQ(d.image(s.SOURCE_HANDLE), nullptr);
  EXPECT_NE(d.image(s.MSK), nullptr);
  // Ninety thousand passes after warming up, the heap holds what it held then,
  // give or take the input queues' blocks.
  EXPECT_LE(heap_end, heap_warm + 64 * 1024) << "heap after " << warm_passes << " passes: " << heap_warm
                                             << " bytes; at the end: " << heap_end;
  std::printf("soak: %zu passes (%zu hover with the magnifier, %zu without, %zu drag), %zu frames shown, %zu scripted "
              "actions, %.0f s of scripted time\n",
              magnified + plain + dragged, magnified, plain, dragged, p.show_count, user.actions,
              p.monotonic_ms() / 1000);
  std::printf("soak: heap %zu bytes after %zu passes, %zu at the end; resident %ld KiB at start, %ld after %zu "
              "passes, %ld at the end\n",
              heap_warm, warm_passes, heap_end, rss_start, rss_warm, warm_passes, rss_end);
}

}  // namespace
