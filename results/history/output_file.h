#pragma once
#include <string>

// Writes `content` to `path` whole. Returns "" or why it could not. A failed
// write removes nothing: a device, a pipe or a file that was there stays.
std::string write_output_file(const std::string& path, const std::string& content);
