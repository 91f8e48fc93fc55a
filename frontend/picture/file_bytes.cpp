/*
 * Finds and reads regular files for the picture decoders. Both entry points go through one opening
 * step: it resolves the path against the folder and refuses missing, non-regular and empty files.
 * It then takes the size from the end position of the opened stream. Reading checks that size
 * against a cap, reserves the buffer with huge-page advice, rewinds and reads the file whole.
 */
#include "frontend/picture/file_bytes.h"

#include <filesystem>
#include <fstream>

#include "frontend/picture/huge_pages.h"

namespace picture {
namespace {

// An absolute path, an empty one, or any path when no folder is given, stays as it is.
std::string path_in(const std::string& folder, const std::string& path) {
  if (folder.empty() || path.empty() || path[0] == '/') return path;
  return folder + "/" + path;
}

// Opens the file at its end, so that its position tells the size.
bool open_regular_file(const std::string& path, const std::string& folder, std::ifstream& in, uint64_t& size,
                       std::string& reason) {
  namespace fs = std::filesystem;
  const std::string opened = path_in(folder, path);
  std::error_code error;
  // With the error code a failed lookup does not throw; its status then reads as not existing and
  // is reported as no such file.
  const fs::file_status status = fs::status(opened, error);
  // A name with a NUL byte would reach the system cut short, naming another file.
  if (path.find('\0') != std::string::npos || !fs::exists(status)) {
    reason = "cannot open " + path + ": no such file";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    reason = "cannot open " + path + ": not a regular file";
    return false;
  }
  in.open(opened, std::ios::binary | std::ios::ate);
  // A stream that failed to open yields -1, as does a failed tellg.
  const std::streamoff length = in ? std::streamoff(in.tellg()) : -1;
  if (length < 0) {
    reason = "cannot read " + path;
    return false;
  }
  if (length == 0) {
    reason = path + " is empty";
    return false;
  }
  size = static_cast<uint64_t>(length);
  return true;
}

}  // namespace

bool regular_file_size(const std::string& path, uint64_t& size, std::string& reason, const std::string& folder) {
  std::ifstream in;
  return open_regular_file(path, folder, in, size, reason);
}

bool read_file_bytes(const std::string& path, size_t max_bytes, std::vector<unsigned char>& out,
                     std::string& reason, const std::string& folder) {
  std::ifstream in;
  uint64_t length = 0;
  if (!open_regular_file(path, folder, in, length, reason)) return false;
  if (length > max_bytes) {
    reason = path + " is too large (" + std::to_string(length) + " bytes)";
    return false;
  }
  // A picture's file runs to tens of megabytes, read into memory never touched.
  std::vector<unsigned char> bytes;
  // Reserving before resizing lets the advice reach memory that resize has not yet filled with
  // zeros.
  bytes.reserve(static_cast<size_t>(length));
  advise_huge_pages(bytes.data(), bytes.capacity());
  bytes.resize(static_cast<size_t>(length));
  // Back to the start, from the end where opening left the stream.
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(length))) {
    reason = "cannot read " + path;
    return false;
  }
  // out is replaced only on success, so a failed read leaves it as it was.
  out = std::move(bytes);
  return true;
}

}  // namespace picture
