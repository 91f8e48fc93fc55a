/*
 * Writes a whole string to a file and reports any failure as text.
 */
#include "results/history/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string write_output_file(const std::string& path, const std::string& content) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return "cannot write " + path + ": " + std::strerror(errno);
  const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
  // errno is saved before fclose can change it; when a full write is followed by a failed close,
  // the close's errno is reported.
  const int write_error = errno;
  const bool closed = std::fclose(out) == 0;
  if (written && closed) return "";
  return "cannot write " + path + ": " + std::strerror(written ? errno : write_error);
}
