#pragma once
#include <functional>
#include <string>

#include "frontend/raster/image.h"
#include "tests/support/run.h"

// Windows on the X server of DISPLAY, seen and handled from outside as a user
// and a desktop would (xdotool, ImageMagick, a close request).
namespace support {

// Puts the pointer in the screen's top-left corner. The X server keeps the
// pointer where the last program left it, so a run that follows another would
// otherwise look finished from its start (see pointer_at_end).
void park_pointer();

// The id of Quorvist's benchmark-mode window, "" while there is none.
std::string quorvist_window();

// The benchmark report in the window is finished (asks report-finished).
bool pointer_at_end(const std::string& id);

// Waits (up to two minutes) for the window and then for `ready`; the window's
// id, or "" when the program ended or the time ran out first.
std::string wait_for_window(Running& quorvist, const std::function<bool(const std::string& id)>& ready);

// The window's pixels, opaque (0xFFRRGGBB); an empty image if the screenshot failed.
raster::Image screenshot(const std::string& id);

// Two equal screenshots in a row: the program has presented its frame.
raster::Image steady_screenshot(const std::string& id);

// Types keys into the window (xdotool key names, such as "q" or "Down").
void type_keys(const std::string& id, const std::string& keys);

// What a window manager sends when the user clicks the close button
// (WM_DELETE_WINDOW); false if the X server cannot be reached.
bool send_close_request(unsigned long window);

}  // namespace support
