#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace picture {

// Rows passed from the thread that decodes a picture to the thread that
// writes them into its image, in order, through a ring of slots: the decoder
// fills a slot while the writer empties an earlier one, and each waits only
// when the ring is full or empty. One thread decodes and one writes.
class PngRowHandoff {
 public:
  // slots of slot_bytes each, at least one; allocates them (std::bad_alloc).
  PngRowHandoff(size_t slots, size_t slot_bytes);
  PngRowHandoff(const PngRowHandoff&) = delete;
  PngRowHandoff& operator=(const PngRowHandoff&) = delete;

  size_t slot_bytes() const { return slot_bytes_; }

  // The decoding side: the slot for the next row, once the writer is done
  // with what it held; pass_row() hands it over filled. close() says no row
  // follows, whether all were passed or the decoding failed.
  unsigned char* free_slot();
  void pass_row();
  void close();

  // The writing side: the next row passed, waiting for it, or nullptr once
  // the ring is closed and every row passed has been taken; row_done() frees
  // its slot.
  const unsigned char* next_row();
  void row_done();

 private:
  unsigned char* slot(uint64_t row) { return ring_.data() + (row % slots_) * slot_bytes_; }

  const size_t slots_, slot_bytes_;
  std::vector<unsigned char> ring_;
  std::mutex mutex_;
  // Only the other side can be waiting, so one condition serves both.
  std::condition_variable changed_;
  uint64_t passed_ = 0, done_ = 0;
  bool closed_ = false;
};

}  // namespace picture
