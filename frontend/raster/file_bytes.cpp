/*
 * Reads a whole file into memory once it is known to exist, be regular, be non-empty and be within
 * max_bytes, giving a reason for each refusal.
 */
#include "raster/file_bytes.h"

#include <filesystem>
#include <fstream>

namespace display {

bool read_file_bytes(const std::string& path, size_t max_bytes, std::vector<unsigned char>& out,
                     std::string& reason) {
  namespace fs = std::filesystem;
  std::error_code error;
  // The error_code form does not throw; a path it cannot look up fails the exists check below.
  const fs::file_status status = fs::status(path, error);
  // A name with a NUL byte would reach the system cut short, naming another file.
  if (path.find('\0') != std::string::npos || !fs::exists(status)) {
    reason = "cannot open " + path + ": no such file";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    reason = "cannot open " + path + ": not a regular file";
    return false;
  }
  // Opened at the end, so tellg gives the length.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff length = in ? std::streamoff(in.tellg()) : -1;
  if (length < 0) {
    reason = "cannot read " + path;
    return false;
  }
  if (length == 0) {
    reason = path + " is empty";
    return false;
  }
  if (static_cast<unsigned long long>(length) > max_bytes) {
    reason = path + " is too large (" + std::to_string(length) + " bytes)";
    return false;
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(length));
  in.seekg(0);
  // Fails if the file has shrunk since its length was taken.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) {
    reason = "cannot read " + path;
    return false;
  }
  // out is replaced only on success and is left as it was on every failure.
  out = std::move(bytes);
  return true;
}

}  // namespace display
