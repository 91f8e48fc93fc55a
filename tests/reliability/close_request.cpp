/*
 * Sends the window the close request a window manager would send, using a display connection of
 * its own that lasts only for this one call.
 */
#include "close_request.h"

#include <X11/Xlib.h>

bool send_close_request(unsigned long window) {
  Display* x = XOpenDisplay(nullptr);
  if (!x) return false;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, window, False, NoEventMask, &ev);
  // Closing the display flushes the output buffer, so the event goes out before the function
  // returns.
  XCloseDisplay(x);
  return true;
}
