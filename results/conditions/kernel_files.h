#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Reading the kernel's one-value files under /proc and /sys.

// The file's first line with blanks trimmed; nothing when it cannot be read
// or the line is empty.
std::optional<std::string> read_line(const std::filesystem::path& file);

// The file's first line as a whole number; nothing when absent or not a number.
std::optional<long long> read_integer(const std::filesystem::path& file);

// The same from an open file, read again from its start: sysfs makes a fresh
// value for every read at offset 0, so a sampler opens each file once.
std::optional<long long> reread_integer(int fd);

// The whole of an open file, read again from its start into `text`, whose
// storage is reused; false when it cannot be read.
bool reread_text(int fd, std::string& text);

// The whole file (up to `limit` bytes); nothing when it cannot be read.
std::optional<std::string> read_text(const std::filesystem::path& file, size_t limit = 1 << 20);

// The folder's entries whose names start with `prefix`, sorted by name, links
// included; empty when the folder cannot be read.
std::vector<std::filesystem::path> entries(const std::filesystem::path& folder, const std::string& prefix);

// A processor list as the kernel writes it ("0-3,8,10-11"); empty when malformed.
std::vector<int> parse_processor_list(const std::string& text);

// root/sys/devices/system/cpu/cpuN
std::filesystem::path processor_folder(const std::filesystem::path& root, int processor);
