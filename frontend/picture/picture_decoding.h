#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "frontend/raster/image.h"

namespace picture {

// One picture file decoded (load_picture_file) on a thread of its own, so that
// the program can open its window meanwhile. The thread works on its own
// copies of the arguments and on the result, which nobody reads before take()
// has joined it: it shares nothing with the rest of the program. Without a
// thread to be had, take() decodes on the caller's thread instead. The
// destructor joins too, so no decoding outlives its owner.
class PictureDecoding {
 public:
  // path as the user gave it; a relative one is read from folder (see
  // file_bytes.h) whatever the working directory is by then.
  PictureDecoding(std::string path, std::optional<uint64_t> memory_available, std::string folder = "");
  ~PictureDecoding();
  PictureDecoding(const PictureDecoding&) = delete;
  PictureDecoding& operator=(const PictureDecoding&) = delete;

  const std::string& path() const { return path_; }
  const std::string& folder() const { return folder_; }

  // Waits for the decoding and hands over its outcome, once: true with the
  // picture in out, or false with the reason load_picture_file gave.
  bool take(raster::Image& out, std::string& reason);

 private:
  void decode();

  const std::string path_;
  const std::optional<uint64_t> memory_available_;
  const std::string folder_;
  raster::Image image_;
  std::string reason_;
  bool loaded_ = false;
  bool decoded_ = false;
  std::thread thread_;
};

}  // namespace picture
