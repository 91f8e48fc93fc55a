#pragma once
#include <string>

// Writes `bytes` as the whole of the file at `path`, so that a reader never
// sees half of it and a failure never costs what this did not make.
// - A regular file, or a name that is not there yet, is written as a new
//   file beside it (mkstemp), flushed to the disk and renamed into place; an
//   existing file keeps its mode (and, for root, its owner). A symbolic link
//   is followed: the file it names is replaced and the link stays.
// - A device or a pipe is written in place and left there, whatever happens.
// - Where the folder takes no new file (the user may write the file but not
//   its folder), the file is written in place.
// A file this made is removed when the write fails; nothing else is.
// Returns "" on success, otherwise "cannot write PATH: REASON", the reason
// as the system gives it ("No space left on device").
std::string write_whole_file(const std::string& path, const std::string& bytes);
