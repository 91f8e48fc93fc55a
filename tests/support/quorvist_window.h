#pragma once
#include <functional>
#include <string>

#include "program_run.h"
#include "raster/image.h"

// Quorvist's window on the X server of DISPLAY, seen and handled from outside
// as a user and a desktop would (xdotool, ImageMagick, a close request).
namespace e2e {

// Puts the pointer in the screen's top-left corner. The X server keeps the
// pointer where the last program left it, so a run that follows another would
// otherwise look finished from its start (see pointer_at_end).
void park_pointer();

// The id of Quorvist's benchmark-mode window, "" while there is none.
std::string quorvist_window();

// The benchmark runs leave the pointer at (1110, 671) of the window when they
// end; before that it stands at the progress rows or the screen's centre.
bool pointer_at_end(const std::string& id);

// Waits (up to two minutes) for the window and then for `ready`; the window's
// id, or "" when the program ended or the time ran out first.
std::string wait_for_window(Process& quorvist, const std::function<bool(const std::string& id)>& ready);

// The window's pixels, opaque; an empty image if the screenshot failed.
// `folder` takes the raw screenshot file.
display::Image screenshot(const std::string& id, const std::string& folder);

// Two equal screenshots in a row: the program has presented its frame.
display::Image steady_screenshot(const std::string& id, const std::string& folder);

// Types keys into the window (xdotool key names, such as "q" or "Down").
void type_keys(const std::string& id, const std::string& keys);

// What a window manager sends when the user clicks the close button
// (WM_DELETE_WINDOW); false if the X server cannot be reached.
bool send_close_request(unsigned long window);

}  // namespace e2e
