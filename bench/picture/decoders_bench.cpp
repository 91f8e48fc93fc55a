// The decoders Debian packages, each decoding the same pictures into 32-bit
// pixels in one run: stb_image (the reference: compare items_per_second, the
// pixels a second, with the "stb_image/" neighbour of the same picture),
// libjpeg-turbo through TurboJPEG, libspng and libpng's simplified API, and
// the front end's own decode_picture with its checks and its conversion to
// 0xAARRGGBB. Each library writes the layout nearest to the viewer's:
// TurboJPEG and libpng write BGRA bytes, which are 0xAARRGGBB words on this
// little-endian machine; stb_image and libspng write RGBA bytes.
//
// Each decodes into memory of its own, as the viewer does: a picture's pixels
// are touched for the first time by its decoding, which on some machines costs
// more than the decoding. "image_only" is that floor: the zeroed image alone.
//
// The pictures (4000 x 3000, a photo's gradients and fine noise) are made
// once, at start, with TurboJPEG and libpng.
#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "frontend/picture/picture.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr int pic_w = 4000, pic_h = 3000;

// Gradients with fine noise: neither format compresses it away.
Bytes photo(int channels) {
  Bytes px(size_t(pic_w) * pic_h * size_t(channels));
  uint32_t seed = 12345;
  for (int y = 0; y < pic_h; ++y)
    for (int x = 0; x < pic_w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = int(seed >> 28) - 8;
      unsigned char* p = px.data() + (size_t(y) * pic_w + size_t(x)) * size_t(channels);
      const int v[4] = {x * 255 / pic_w + noise, y * 255 / pic_h + noise, 128 + ((x ^ y) & 63) + noise,
                        255 - (x + y) % 64};
      for (int c = 0; c < channels; ++c) p[c] = (unsigned char)std::clamp(v[channels == 1 ? 2 : c], 0, 255);
    }
  return px;
}

Bytes jpeg(int subsampling, int flags) {
  const bool grey = subsampling == TJSAMP_GRAY;
  const Bytes px = photo(grey ? 1 : 3);
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  tjCompress2(tj, px.data(), pic_w, 0, pic_h, grey ? TJPF_GRAY : TJPF_RGB, &out, &size, subsampling, 90, flags);
  Bytes bytes(out, out + size);
  tjFree(out);
  tjDestroy(tj);
  return bytes;
}

Bytes png(uint32_t format) {
  const Bytes px = photo(int(PNG_IMAGE_PIXEL_CHANNELS(format)));
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = pic_w;
  image.height = pic_h;
  image.format = format;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, px.data(), 0, nullptr);
  Bytes bytes(size);
  png_image_write_to_memory(&image, bytes.data(), &size, 0, px.data(), 0, nullptr);
  bytes.resize(size);
  return bytes;
}

const Bytes& picture(const std::string& kind) {
  static std::map<std::string, Bytes> made;
  auto it = made.find(kind);
  if (it != made.end()) return it->second;
  Bytes b;
  if (kind == "jpeg-420") b = jpeg(TJSAMP_420, 0);
  if (kind == "jpeg-444") b = jpeg(TJSAMP_444, 0);
  if (kind == "jpeg-grey") b = jpeg(TJSAMP_GRAY, 0);
  if (kind == "jpeg-progressive") b = jpeg(TJSAMP_420, TJFLAG_PROGRESSIVE);
  if (kind == "png-rgb") b = png(PNG_FORMAT_RGB);
  if (kind == "png-rgba") b = png(PNG_FORMAT_RGBA);
  if (kind == "png-grey") b = png(PNG_FORMAT_GRAY);
  return made.emplace(kind, std::move(b)).first->second;
}

void done(benchmark::State& state, const Bytes& bytes) {
  state.SetItemsProcessed(int64_t(state.iterations()) * pic_w * pic_h);
  state.counters["file_MB"] = double(bytes.size()) / 1e6;
}

void stb_image(benchmark::State& state, const std::string& kind) {
  const Bytes& b = picture(kind);
  for (auto _ : state) {
    int w, h, n;
    stbi_uc* px = stbi_load_from_memory(b.data(), int(b.size()), &w, &h, &n, 4);
    if (!px) state.SkipWithError(stbi_failure_reason());
    benchmark::DoNotOptimize(px);
    stbi_image_free(px);
  }
  done(state, b);
}

void turbojpeg(benchmark::State& state, const std::string& kind) {
  const Bytes& b = picture(kind);
  tjhandle tj = tjInitDecompress();
  for (auto _ : state) {
    std::vector<uint32_t> px(size_t(pic_w) * pic_h);
    if (tjDecompress2(tj, b.data(), b.size(), reinterpret_cast<unsigned char*>(px.data()), pic_w, 0, pic_h,
                      TJPF_BGRA, 0) != 0)
      state.SkipWithError(tjGetErrorStr2(tj));
    benchmark::DoNotOptimize(px.data());
  }
  tjDestroy(tj);
  done(state, b);
}

void spng(benchmark::State& state, const std::string& kind) {
  const Bytes& b = picture(kind);
  for (auto _ : state) {
    std::vector<uint32_t> px(size_t(pic_w) * pic_h);
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, b.data(), b.size());
    if (spng_decode_image(ctx, px.data(), px.size() * 4, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0)
      state.SkipWithError("spng_decode_image failed");
    benchmark::DoNotOptimize(px.data());
    spng_ctx_free(ctx);
  }
  done(state, b);
}

void libpng_simplified(benchmark::State& state, const std::string& kind) {
  const Bytes& b = picture(kind);
  for (auto _ : state) {
    std::vector<uint32_t> px(size_t(pic_w) * pic_h);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, b.data(), b.size());
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) state.SkipWithError(image.message);
    benchmark::DoNotOptimize(px.data());
  }
  done(state, b);
}

void front_end(benchmark::State& state, const std::string& kind) {
  const Bytes& b = picture(kind);
  for (auto _ : state) {
    raster::Image img;
    std::string reason;
    if (!picture::decode_picture(b.data(), b.size(), img, reason)) state.SkipWithError(reason.c_str());
    benchmark::DoNotOptimize(img.px.data());
  }
  done(state, b);
}

void image_only(benchmark::State& state) {
  for (auto _ : state) {
    raster::Image img(pic_w, pic_h);
    benchmark::DoNotOptimize(img.px.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * pic_w * pic_h);
}

void register_all() {
  benchmark::RegisterBenchmark("image_only", image_only);
  for (const char* kind : {"jpeg-420", "jpeg-progressive", "jpeg-444", "jpeg-grey"}) {
    const std::string k = kind;
    benchmark::RegisterBenchmark(("stb_image/" + k).c_str(), stb_image, k);
    benchmark::RegisterBenchmark(("turbojpeg/" + k).c_str(), turbojpeg, k);
    benchmark::RegisterBenchmark(("front_end/" + k).c_str(), front_end, k);
  }
  for (const char* kind : {"png-rgb", "png-rgba", "png-grey"}) {
    const std::string k = kind;
    benchmark::RegisterBenchmark(("stb_image/" + k).c_str(), stb_image, k);
    benchmark::RegisterBenchmark(("spng/" + k).c_str(), spng, k);
    benchmark::RegisterBenchmark(("libpng_simplified/" + k).c_str(), libpng_simplified, k);
    benchmark::RegisterBenchmark(("front_end/" + k).c_str(), front_end, k);
  }
}

}  // namespace

int main(int argc, char** argv) {
  register_all();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
