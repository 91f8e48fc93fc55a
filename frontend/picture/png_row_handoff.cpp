/*
 * A ring passing rows from one decoding thread to one writing thread under a single mutex. passed_
 * counts rows handed over and done_ rows freed, so passed_ - done_ is the number of full slots,
 * and row k lives in slot k % slots_.
 */
#include "frontend/picture/png_row_handoff.h"

namespace picture {

PngRowHandoff::PngRowHandoff(size_t slots, size_t slot_bytes)
    : slots_(slots), slot_bytes_(slot_bytes), ring_(slots * slot_bytes) {}

unsigned char* PngRowHandoff::free_slot() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Waits while every slot holds a row the writer has not freed.
  changed_.wait(lock, [&] { return passed_ - done_ < slots_; });
  return slot(passed_);
}

void PngRowHandoff::pass_row() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++passed_;
  }
  changed_.notify_one();
}

void PngRowHandoff::close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  changed_.notify_one();
}

const unsigned char* PngRowHandoff::next_row() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return done_ < passed_ || closed_; });
  return done_ < passed_ ? slot(done_) : nullptr;
}

void PngRowHandoff::row_done() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++done_;
  }
  changed_.notify_one();
}

}  // namespace picture
