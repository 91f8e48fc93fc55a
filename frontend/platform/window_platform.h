#pragma once
#include <memory>

#include "frontend/platform/platform.h"

namespace platform {

// The real platform: a freeglut window with OpenGL, and sh. Call once, after
// main has made the program's folder the working directory; program is
// argv[0], the window toolkit's only argument. Ends the process with a
// message if no X display can be opened.
std::unique_ptr<Platform> make_window_platform(char* program);

}  // namespace platform
