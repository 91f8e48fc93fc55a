// The two frames the viewer draws most: a hover with the largest magnifier at
// the highest factor, and a drag pass with its help overlay, on the 1,344 x 700
// canvas. The reference is one plain copy of that canvas's pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "frontend/display/display.h"
#include "frontend/platform/headless_platform.h"
#include "frontend/viewer/magnifier.h"
#include "frontend/viewer/overlay.h"
#include "frontend/viewer/startup.h"
#include "frontend/viewer/view.h"

namespace viewer {
namespace {

constexpr int canvas_w = 1344, canvas_h = 700;

// The state of benchmark mode when the loop begins: start-up's, around a
// large picture shown from row 320 with the 1200-pixel mask, and the report
// font in the overlay colour that the benchmark runs leave.
struct Scene {
  platform::HeadlessPlatform p;
  display::Display d{p};
  state::State s;

  Scene() {
    p.keep_show_copies = false;
    const int32_t canvas = d.create_image(canvas_w, canvas_h);
    d.make_screen(canvas);
    const int32_t picture = d.create_image(2048, 1500);
    raster::Image& pixels = *d.edit_image(picture);
    for (int y = 0; y < pixels.h; ++y)
      for (int x = 0; x < pixels.w; ++x) pixels.at(x, y) = 0xFF000000u | uint32_t(x * 7 ^ y * 13) << 4;
    s = loop_start_state(d, picture, canvas, 1, 320);
    const int32_t font = d.load_font(REPORT_FONT_SOURCE, 32);
    if (font >= 32) d.select_font(font);
    d.set_foreground(0xFF14506E);
    d.set_background(0x00000000);
    p.mouse_at(0, {canvas_w / 2, canvas_h / 2});
    d.next_mouse();
  }
};

void BM_ReferenceCanvasCopy(benchmark::State& state) {
  std::vector<uint32_t> from(size_t(canvas_w) * canvas_h, 0xFF336699u), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

void BM_HoverRedrawMagnifier8x1300(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    redraw(scene.d, scene.s);
    MAGNIFY(scene.d, scene.s, 8, scene.s.SOURCE_HANDLE, 1300, scene.s.RATIO, scene.s.MSK);
    benchmark::DoNotOptimize(scene.d.image(0)->px.data());
  }
}

void BM_DragPassWithOverlay(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    redraw(scene.d, scene.s);
    draw_help_overlay(scene.d, scene.s);
    scene.d.present();
    benchmark::DoNotOptimize(scene.d.image(0)->px.data());
  }
}

BENCHMARK(BM_ReferenceCanvasCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverRedrawMagnifier8x1300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragPassWithOverlay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace viewer

BENCHMARK_MAIN();
