// pointer-rests WINDOW_ID X Y: blocks until the pointer stands at (X, Y) of the
// window, as benchmark mode leaves it once its report is finished
// (scripts/report-finished asks the same once). It waits on the window's
// pointer events, so it takes no processor time while a benchmark measures.
// Exits 0 then, 1 when the window goes away first, 2 on bad arguments or when
// there is no such window or display.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool window_missing = false;

int note_error(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow) window_missing = true;
  return 0;
}

bool parse(const char* text, int base, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, base);
  return errno == 0 && end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  long id = 0, x = 0, y = 0;
  if (argc != 4 || !parse(argv[1], 0, id) || id <= 0 || !parse(argv[2], 10, x) || !parse(argv[3], 10, y)) {
    std::fprintf(stderr, "usage: pointer-rests WINDOW_ID X Y\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "pointer-rests: cannot open the display \"%s\"\n", XDisplayName(nullptr));
    return 2;
  }
  int input_opcode = 0, first_event = 0, first_error = 0, major = 2, minor = 0;
  if (!XQueryExtension(display, "XInputExtension", &input_opcode, &first_event, &first_error) ||
      XIQueryVersion(display, &major, &minor) != Success) {
    std::fprintf(stderr, "pointer-rests: the display lacks the X input extension 2.0\n");
    return 2;
  }
  XSetErrorHandler(note_error);
  const Window window = static_cast<Window>(id);
  // A toolkit that takes the window's pointer events through the X input
  // extension (freeglut does) keeps the core ones from every other client, so
  // the moves are asked for the same way.
  unsigned char motion[XIMaskLen(XI_Motion)] = {};
  XISetMask(motion, XI_Motion);
  XIEventMask mask = {XIAllMasterDevices, sizeof motion, motion};
  XISelectEvents(display, window, &mask, 1);
  XSelectInput(display, window, StructureNotifyMask);
  // Listening before the one look below, so no move between the two is missed.
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, at_x = 0, at_y = 0;
  unsigned int buttons = 0;
  const bool on_screen = XQueryPointer(display, window, &root, &child, &root_x, &root_y, &at_x, &at_y, &buttons);
  XSync(display, False);
  if (window_missing) {
    std::fprintf(stderr, "pointer-rests: no window %s\n", argv[1]);
    return 2;
  }
  if (on_screen && at_x == x && at_y == y) return 0;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == DestroyNotify) return 1;
    XGenericEventCookie& cookie = event.xcookie;
    if (cookie.type != GenericEvent || cookie.extension != input_opcode || !XGetEventData(display, &cookie)) continue;
    const auto* moved = static_cast<const XIDeviceEvent*>(cookie.data);
    const bool rested = cookie.evtype == XI_Motion && moved->event_x == x && moved->event_y == y;
    XFreeEventData(display, &cookie);
    if (rested) return 0;
  }
}
