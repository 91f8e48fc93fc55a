/*
 * Reads and writes whole files in binary mode, so bytes pass unchanged. write_program also sets
 * mode 0755 so the file can run as a program.
 */
#include "tests/support/files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace support {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // If the file could not be opened, nothing is copied and the result is an empty string.
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void write_program(const std::string& path, const std::string& text) {
  write_file(path, text);
  std::filesystem::permissions(path, std::filesystem::perms(0755));
}

}  // namespace support
