#pragma once
#include <string>

namespace support {

// A whole file's bytes; "" when it cannot be read.
std::string read_file(const std::string& path);

// Replaces the file's content with `bytes`.
void write_file(const std::string& path, const std::string& bytes);

// Writes an executable script (mode 0755).
void write_program(const std::string& path, const std::string& text);

}  // namespace support
