#pragma once

// What a window manager sends when the user clicks a window's close button
// (WM_DELETE_WINDOW); false if the X server cannot be reached.
bool send_close_request(unsigned long window);
