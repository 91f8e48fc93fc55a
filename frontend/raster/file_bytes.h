#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace display {

// Reads a whole regular file of 1..max_bytes bytes; false and a reason for a
// missing, unreadable, empty, oversized or non-regular file (a directory or a
// FIFO is refused before anything is read from it).
bool read_file_bytes(const std::string& path, size_t max_bytes, std::vector<unsigned char>& out,
                     std::string& reason);

}  // namespace display
