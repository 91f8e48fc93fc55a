#pragma once
#include <memory>
#include <string>

#include "frontend/raster/text.h"

namespace display {

// A TrueType font file read whole and handed to the raster core, which reads
// no files itself. nullptr and a reason for a file that cannot be read (see
// file_bytes.h) and for the refusals of load_font.
std::unique_ptr<raster::Font> load_font_file(const std::string& path, int size, std::string& reason);

}  // namespace display
