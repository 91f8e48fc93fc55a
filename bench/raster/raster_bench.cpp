// The drawing the viewer repeats several hundred times a second, each beside
// a plain memcpy of the same number of bytes in the same run: compare the
// bytes_per_second of an operation with its "memcpy/" neighbour.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "frontend/raster/raster.h"
#include "frontend/raster/text.h"

namespace raster {
namespace {

constexpr int canvas_w = 1344, canvas_h = 700;
constexpr int lens_size = 1300, lens_reach = 81;  // 163 picture pixels across

// A picture-like opaque image: colours vary, alpha is 255.
Image picture(int w, int h, uint32_t alpha) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = alpha << 24 | uint32_t(x * 7 + y * 3) << 8 | uint32_t(x ^ y);
  return img;
}

// The report font, read here: the raster core takes a font's bytes.
std::unique_ptr<Font> report_font(std::string& reason) {
  std::ifstream in(BENCH_FONT, std::ios::binary);
  return load_font(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}), BENCH_FONT, 32, reason);
}

void memcpy_bytes(benchmark::State& state, size_t bytes) {
  std::vector<unsigned char> src(bytes, 1), dst(bytes, 0);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), bytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void copy_whole(benchmark::State& state, Image& dst, const Image& src) {
  for (auto _ : state) {
    copy(dst, {0, 0, dst.w - 1, dst.h - 1}, src, {0, 0, src.w - 1, src.h - 1});
    benchmark::DoNotOptimize(dst.px.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dst.px.size() * sizeof(uint32_t)));
}

// The view redrawn onto the canvas: an opaque picture, 1:1.
void BM_canvas_copy_opaque(benchmark::State& state) {
  const Image src = picture(canvas_w, canvas_h, 255);
  Image dst(canvas_w, canvas_h);
  copy_whole(state, dst, src);
}
void BM_memcpy_canvas(benchmark::State& state) { memcpy_bytes(state, size_t(canvas_w) * canvas_h * 4); }
// The same bytes one canvas row per memcpy, as a copy between rectangles
// must move them.
void BM_memcpy_canvas_rows(benchmark::State& state) {
  const size_t row = size_t(canvas_w) * 4, bytes = row * canvas_h;
  std::vector<unsigned char> src(bytes, 1), dst(bytes, 0);
  for (auto _ : state) {
    for (size_t off = 0; off < bytes; off += row) std::memcpy(dst.data() + off, src.data() + off, row);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// Every pixel translucent: each one mixed with the canvas.
void BM_canvas_copy_translucent(benchmark::State& state) {
  const Image src = picture(canvas_w, canvas_h, 128);
  Image dst = picture(canvas_w, canvas_h, 255);
  copy_whole(state, dst, src);
}

// The lens: 163 x 163 picture pixels scaled up onto a fresh 1300 x 1300 image.
void BM_lens_scale_up(benchmark::State& state) {
  const Image src = picture(600, 600, 255);
  Image lens(lens_size, lens_size);
  const Rect from{300 - lens_reach, 300 - lens_reach, 300 + lens_reach, 300 + lens_reach};
  for (auto _ : state) {
    copy(lens, {0, 0, lens_size - 1, lens_size - 1}, src, from);
    benchmark::DoNotOptimize(lens.px.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(lens.px.size() * sizeof(uint32_t)));
}
void BM_memcpy_lens(benchmark::State& state) { memcpy_bytes(state, size_t(lens_size) * lens_size * 4); }

// The finished lens onto the canvas: transparent outside the disc, opaque
// inside, clipped to the canvas.
void BM_lens_onto_canvas(benchmark::State& state) {
  Image lens = picture(lens_size, lens_size, 255);
  const int c = lens_size / 2;
  for (int y = 0; y < lens_size; ++y)
    for (int x = 0; x < lens_size; ++x)
      if ((x - c) * (x - c) + (y - c) * (y - c) > c * c) lens.at(x, y) &= 0x00FFFFFF;
  Image canvas = picture(canvas_w, canvas_h, 255);
  const int x0 = canvas_w / 2 - c, y0 = canvas_h / 2 - c;
  for (auto _ : state) {
    copy(canvas, {x0, y0, x0 + lens_size - 1, y0 + lens_size - 1}, lens, {0, 0, lens_size - 1, lens_size - 1});
    benchmark::DoNotOptimize(canvas.px.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(canvas.px.size() * sizeof(uint32_t)));
}

void BM_make_transparent_lens(benchmark::State& state) {
  Image lens = picture(lens_size, lens_size, 255);
  for (int i = 0; i < lens_size; i += 3) lens.px[size_t(i) * lens_size] = 0xFFFF00FF;
  for (auto _ : state) {
    make_transparent(lens, 0xFFFF00FF);
    benchmark::DoNotOptimize(lens.px.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(lens.px.size() * sizeof(uint32_t)));
}

// One report row in a 32-pixel TrueType font with no background box. Bytes
// are those of the row's cells.
const std::string report_row = "Processor: AMD EPYC 9R14 96-Core Processor, 2 threads, 1 socket, 3.7 GHz";

void BM_report_row(benchmark::State& state) {
  std::string reason;
  std::unique_ptr<Font> font = report_font(reason);
  if (!font) {
    state.SkipWithError(reason.c_str());
    return;
  }
  Image canvas = picture(canvas_w, canvas_h, 255);
  const TextStyle style{font.get(), 0xFFFF3020, 0x00000000};
  print_text(canvas, 0, 0, report_row, style);  // glyphs rendered once, as in the program
  for (auto _ : state) {
    print_text(canvas, 0, 100, report_row, style);
    benchmark::DoNotOptimize(canvas.px.data());
    benchmark::ClobberMemory();
  }
  const int64_t width = std::min<int64_t>(canvas_w, int64_t(char_width(font.get())) * int64_t(report_row.size()));
  state.SetBytesProcessed(int64_t(state.iterations()) * width * 32 * 4);
}
void BM_memcpy_report_row(benchmark::State& state) {
  std::string reason;
  std::unique_ptr<Font> font = report_font(reason);
  const int64_t width = std::min<int64_t>(canvas_w, int64_t(font ? char_width(font.get()) : 19) * int64_t(report_row.size()));
  memcpy_bytes(state, size_t(width) * 32 * 4);
}

BENCHMARK(BM_memcpy_canvas);
BENCHMARK(BM_memcpy_canvas_rows);
BENCHMARK(BM_canvas_copy_opaque);
BENCHMARK(BM_canvas_copy_translucent);
BENCHMARK(BM_lens_onto_canvas);
BENCHMARK(BM_memcpy_lens);
BENCHMARK(BM_lens_scale_up);
BENCHMARK(BM_make_transparent_lens);
BENCHMARK(BM_memcpy_report_row);
BENCHMARK(BM_report_row);

}  // namespace
}  // namespace raster

BENCHMARK_MAIN();
