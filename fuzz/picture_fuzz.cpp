// Any bytes through the decoding the viewer uses for its pictures: our checks
// in front of the decoders, then each format's decoder, as the program has them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/picture/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  raster::Image img;
  std::string reason;
  // Less memory than the fuzzer's own limit, so the memory check is met too.
  const uint64_t memory_available = uint64_t(1) << 30;
  if (picture::decode_picture(data, size, img, reason, memory_available)) {
    // A decoded picture is a whole image within the decoder's bounds, whose
    // four bytes a pixel fit the memory it was given.
    if (img.w <= 0 || img.h <= 0 || img.w > raster::max_image_side || img.h > raster::max_image_side ||
        uint64_t(img.w) * uint64_t(img.h) * 4 > memory_available || img.px.size() != size_t(img.w) * size_t(img.h))
      std::abort();
  } else if (reason.empty()) {
    std::abort();  // every refusal says why
  }
  return 0;
}
