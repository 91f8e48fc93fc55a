// Any bytes through the decoder the viewer uses for its pictures: our checks
// in front of stb_image, then stb_image itself, as compiled for the program.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "raster/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  display::Image img;
  std::string reason;
  if (display::decode_picture(data, size, img, reason)) {
    // A decoded picture is a whole image within the limits the loader promises.
    if (img.w <= 0 || img.h <= 0 || img.w > 32768 || img.h > 32768 ||
        int64_t(img.w) * img.h > (int64_t(1) << 26) || img.px.size() != size_t(img.w) * size_t(img.h))
      std::abort();
  } else if (reason.empty()) {
    std::abort();  // every refusal says why
  }
  return 0;
}
