#pragma once
// Valid PNG files of any size made with zlib directly (ImageMagick refuses
// pictures over 16,384 pixels a side): rows of 8-bit samples, each row
// Sub-filtered and deflated as it is made, so a picture of a simple pattern
// is a small file made quickly however large it is.
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "tests/support/picture_bytes.h"

namespace picture_bytes {

// Colour type 0 (grey, one sample a pixel) or 2 (RGB, three). row(y, samples)
// fills the samples of row y, left to right.
inline Bytes deflated_png(uint32_t w, uint32_t h, int colour_type,
                          const std::function<void(uint32_t y, std::vector<uint8_t>& samples)>& row) {
  const size_t channels = colour_type == 2 ? 3 : 1;
  Bytes ihdr;
  put_be32(ihdr, w);
  put_be32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, uint8_t(colour_type), 0, 0, 0});

  z_stream z{};
  if (deflateInit(&z, 9) != Z_OK) throw std::runtime_error("deflateInit failed");
  Bytes idat;
  std::vector<uint8_t> samples(size_t(w) * channels), filtered(samples.size() + 1);
  Bytes out(1 << 16);
  auto pump = [&](int flush) {
    do {
      z.next_out = out.data();
      z.avail_out = uInt(out.size());
      deflate(&z, flush);
      idat.insert(idat.end(), out.data(), out.data() + (out.size() - z.avail_out));
    } while (z.avail_out == 0);
  };
  for (uint32_t y = 0; y < h; ++y) {
    row(y, samples);
    filtered[0] = 1;  // Sub: each sample less the one a pixel to its left
    for (size_t i = 0; i < samples.size(); ++i)
      filtered[i + 1] = uint8_t(samples[i] - (i >= channels ? samples[i - channels] : 0));
    z.next_in = filtered.data();
    z.avail_in = uInt(filtered.size());
    pump(Z_NO_FLUSH);
  }
  pump(Z_FINISH);
  deflateEnd(&z);

  Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  png_chunk(png, "IHDR", ihdr);
  png_chunk(png, "IDAT", idat);
  png_chunk(png, "IEND", {});
  return png;
}

}  // namespace picture_bytes
