/*
 * Runs load_picture_file once, on its own thread or else on the first caller's. It publishes the
 * memory claim through a condition variable as soon as the checks settle it, so memory_claim can
 * answer before the pixels are done.
 */
#include "frontend/picture/picture_decoding.h"

#include <system_error>
#include <utility>

#include "frontend/picture/picture.h"

namespace picture {

PictureDecoding::PictureDecoding(std::string path, std::optional<uint64_t> memory_available, std::string folder)
    : path_(std::move(path)), memory_available_(memory_available), folder_(std::move(folder)) {
  try {
    thread_ = std::thread([this] { decode(); });
  } catch (const std::system_error&) {
    // No thread now: the caller's thread decodes in its place, as the program did before.
  }
}

PictureDecoding::~PictureDecoding() {
  if (thread_.joinable()) thread_.join();
}

void PictureDecoding::decode() {
  bool claimed = false;
  loaded_ = load_picture_file(path_, image_, reason_, memory_available_, folder_, [&](uint64_t claim) {
    claimed = true;
    judge(claim);
  });
  if (!claimed) judge(0);  // refused before its claim, it takes nothing
  decoded_ = true;
}

void PictureDecoding::judge(uint64_t claim) {
  {
    std::lock_guard<std::mutex> lock(claim_mutex_);
    judged_ = true;
    claim_ = claim;
  }
  claim_judged_.notify_all();
}

uint64_t PictureDecoding::memory_claim() {
  // With no thread, the first call decodes here in full, so the claim is ready before the wait.
  if (!thread_.joinable() && !decoded_) decode();
  std::unique_lock<std::mutex> lock(claim_mutex_);
  // The predicate covers a claim judged before the wait began and any spurious wakeup.
  claim_judged_.wait(lock, [this] { return judged_; });
  return claim_;
}

bool PictureDecoding::take(raster::Image& out, std::string& reason) {
  // Joining first makes the thread's writes to image_, reason_ and loaded_ visible here.
  if (thread_.joinable()) thread_.join();
  if (!decoded_) decode();
  if (loaded_) {
    out = std::move(image_);
    image_ = raster::Image();
  } else {
    reason = reason_;
  }
  return loaded_;
}

}  // namespace picture
