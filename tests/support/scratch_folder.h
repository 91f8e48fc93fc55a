#pragma once
#include <string>

namespace support {

// A fresh folder under /tmp, removed with everything in it when this goes out
// of scope. Its name holds letters and digits only, so a path in it passes
// through the shell unquoted unless the test adds something that needs quotes.
struct ScratchFolder {
  std::string path;

  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The path of `name` in the folder.
  std::string file(const std::string& name) const { return path + "/" + name; }
  // Makes the folder `name` in it (and any folders on the way) and returns its path.
  std::string folder(const std::string& name) const;
};

}  // namespace support
