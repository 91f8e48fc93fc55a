#pragma once
#include <memory>

#include "frontend/platform/platform.h"

namespace display {

// The real platform: a freeglut window with OpenGL, the X11 clipboard and sh.
// Call once, at the start of main: it makes the executable's directory the
// working directory and takes the command line from argv (which the window
// toolkit never sees, so a picture path cannot be mistaken for an X option).
// Ends the process with a message if no X display can be opened.
std::unique_ptr<Platform> make_window_platform(int argc, char** argv);

}  // namespace display
