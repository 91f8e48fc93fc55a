#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace display {

// The size of a regular file of at least one byte; false and a reason for a
// missing, unreadable, empty or non-regular file (a directory or a FIFO is
// refused before anything is read from it).
bool regular_file_size(const std::string& path, uint64_t& size, std::string& reason);

// Reads a whole regular file of 1..max_bytes bytes; false and a reason for
// the files regular_file_size refuses and for an oversized one.
bool read_file_bytes(const std::string& path, size_t max_bytes, std::vector<unsigned char>& out,
                     std::string& reason);

}  // namespace display
