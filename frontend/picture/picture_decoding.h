#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "frontend/raster/image.h"

namespace picture {

// One picture file decoded (load_picture_file) on a thread of its own, so that
// the program can open its window meanwhile. The thread works on its own
// copies of the arguments and on the result, which nobody reads before take()
// has joined it; it shares only the memory it claims, under a lock. Without a
// thread to be had, the caller's thread decodes instead, when it first asks.
// The destructor joins too, so no decoding outlives its owner.
class PictureDecoding {
 public:
  // path as the user gave it; a relative one is read from folder (see
  // file_bytes.h) whatever the working directory is by then.
  PictureDecoding(std::string path, std::optional<uint64_t> memory_available, std::string folder = "");
  ~PictureDecoding();
  PictureDecoding(const PictureDecoding&) = delete;
  PictureDecoding& operator=(const PictureDecoding&) = delete;

  // The memory the picture takes at most (see load_picture_file), 0 when its
  // checks refused it; waits until they have judged it. The system cannot
  // tell yet what a decoding still to come will take, so other requests for
  // memory count this until the picture is taken.
  uint64_t memory_claim();

  // Waits for the decoding and hands over its outcome, once: true with the
  // picture in out, or false with the reason load_picture_file gave.
  bool take(raster::Image& out, std::string& reason);

 private:
  void decode();
  void judge(uint64_t claim);

  const std::string path_;
  const std::optional<uint64_t> memory_available_;
  const std::string folder_;
  raster::Image image_;
  std::string reason_;
  bool loaded_ = false;
  bool decoded_ = false;

  std::mutex claim_mutex_;
  std::condition_variable claim_judged_;
  bool judged_ = false;  // with claim_mutex_
  uint64_t claim_ = 0;   // with claim_mutex_

  std::thread thread_;
};

}  // namespace picture
