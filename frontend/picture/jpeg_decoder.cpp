#include "frontend/picture/jpeg_decoder.h"

#include <turbojpeg.h>

#include <memory>
#include <new>
#include <vector>

namespace picture {
namespace {

constexpr int libjpeg_max_side = 65500;

struct TjDestroy {
  void operator()(void* tj) const { tjDestroy(tj); }
};

// Adobe's CMYK, as libjpeg-turbo hands it over (YCCK already turned into
// CMYK), stores each ink inverted, so a colour is the product of its inverted
// ink and the inverted black, rounded to nearest.
uint8_t inked(uint32_t ink, uint32_t black) {
  const uint32_t t = ink * black + 128;
  return uint8_t((t + (t >> 8)) >> 8);
}

void cmyk_to_argb(const std::vector<uint8_t>& cmyk, raster::Image& img) {
  const uint8_t* p = cmyk.data();
  uint32_t* px = img.px.data();
  const size_t n = img.px.size();
  for (size_t i = 0; i < n; ++i, p += 4)
    px[i] = 0xFF000000u | uint32_t(inked(p[0], p[3])) << 16 | uint32_t(inked(p[1], p[3])) << 8 | inked(p[2], p[3]);
}

}  // namespace

bool jpeg_decoder_takes(const PictureLayout& layout) {
  return layout.w <= libjpeg_max_side && layout.h <= libjpeg_max_side;
}

bool decode_jpeg(const unsigned char* bytes, size_t size, raster::Image& out, std::string& reason) {
  std::unique_ptr<void, TjDestroy> tj(tjInitDecompress());
  if (!tj) {
    reason = std::string("cannot be decoded (") + tjGetErrorStr2(nullptr) + ")";
    return false;
  }
  int w = 0, h = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(tj.get(), bytes, static_cast<unsigned long>(size), &w, &h, &subsampling, &colourspace) !=
      0) {
    reason = std::string("cannot be decoded (") + tjGetErrorStr2(tj.get()) + ")";
    return false;
  }
  const bool cmyk = colourspace == TJCS_CMYK || colourspace == TJCS_YCCK;
  // A progressive file of endless scans costs time without end.
  const int flags = TJFLAG_LIMITSCANS;
  try {
    raster::Image img(w, h);
    std::vector<uint8_t> cmyk_px(cmyk ? img.px.size() * 4 : 0);
    unsigned char* dst = cmyk ? cmyk_px.data() : reinterpret_cast<unsigned char*>(img.px.data());
    // BGRA bytes are 0xAARRGGBB words on a little-endian machine.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "BGRA bytes read as 0xAARRGGBB");
    if (tjDecompress2(tj.get(), bytes, static_cast<unsigned long>(size), dst, w, 0, h, cmyk ? TJPF_CMYK : TJPF_BGRA,
                      flags) != 0 &&
        tjGetErrorCode(tj.get()) != TJERR_WARNING) {
      reason = std::string("cannot be decoded (") + tjGetErrorStr2(tj.get()) + ")";
      return false;
    }
    if (cmyk) cmyk_to_argb(cmyk_px, img);
    out = std::move(img);
    return true;
  } catch (const std::bad_alloc&) {
    reason = "not enough memory for " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
    return false;
  }
}

}  // namespace picture
