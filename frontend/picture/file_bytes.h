#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace picture {

// A relative path is read from `folder` when one is given, else from the
// working directory; reasons name the file by `path` either way, so a caller
// on another thread can name it as the user gave it while the working
// directory changes under it.

// The size of a regular file of at least one byte; false and a reason for a
// missing, unreadable, empty or non-regular file (a directory or a FIFO is
// refused before anything is read from it).
bool regular_file_size(const std::string& path, uint64_t& size, std::string& reason,
                       const std::string& folder = "");

// Reads a whole regular file of 1..max_bytes bytes; false and a reason for
// the files regular_file_size refuses and for an oversized one.
bool read_file_bytes(const std::string& path, size_t max_bytes, std::vector<unsigned char>& out,
                     std::string& reason, const std::string& folder = "");

}  // namespace picture
