#include "frontend/picture/png_row_handoff.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace {

using picture::PngRowHandoff;

constexpr size_t slot_bytes = 12;

void fill_row(unsigned char* slot, uint32_t y) {
  for (size_t i = 0; i < slot_bytes; i += 4) std::memcpy(slot + i, &y, 4);
}

// Every row crosses whole, in order and once, wherever the ring wraps and
// whenever the decoding side closes (a picture's end or a failure mid-way);
// in the "full" cases the writer starts only once the ring is full, so the
// decoding side waits for a slot.
TEST(PngRowHandoff, EveryRowArrivesOnceInOrder) {
  for (size_t slots : {1, 2, 3, 8}) {
    for (uint32_t rows : {0u, 1u, uint32_t(slots) - 1, uint32_t(slots), uint32_t(slots) + 1, 3 * uint32_t(slots) + 2}) {
      for (bool writer_starts_full : {false, true}) {
        const std::string name = std::to_string(rows) + " rows through " + std::to_string(slots) + " slots" +
                                 (writer_starts_full ? ", writer starting on a full ring" : "");
        PngRowHandoff handoff(slots, slot_bytes);
        std::promise<void> ring_full;
        std::future<void> ring_full_seen = ring_full.get_future();
        std::vector<uint32_t> seen;
        bool whole = true;
        std::thread writer([&] {
          if (writer_starts_full) ring_full_seen.wait();
          while (const unsigned char* row = handoff.next_row()) {
            uint32_t first = 0;
            std::memcpy(&first, row, 4);
            for (size_t i = 4; i < slot_bytes; i += 4) whole = whole && std::memcmp(row, row + i, 4) == 0;
            seen.push_back(first);
            handoff.row_done();
          }
        });
        bool full_told = false;
        for (uint32_t y = 0; y < rows; ++y) {
          fill_row(handoff.free_slot(), y);
          handoff.pass_row();
          if (y + 1 == slots) {
            ring_full.set_value();
            full_told = true;
          }
        }
        handoff.close();
        if (!full_told) ring_full.set_value();
        writer.join();
        std::vector<uint32_t> expected(rows);
        for (uint32_t y = 0; y < rows; ++y) expected[y] = y;
        EXPECT_EQ(seen, expected) << name;
        EXPECT_TRUE(whole) << name;
      }
    }
  }
}

}  // namespace
