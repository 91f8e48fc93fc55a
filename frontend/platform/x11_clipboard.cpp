/*
 * Reads the X CLIPBOARD selection through a display connection and a 1x1 window, both created by
 * the constructor and never mapped. text asks the owner for UTF8_STRING and then for STRING, and
 * both attempts share one deadline. convert drops pending events, requests the conversion into the
 * window's property, waits for SelectionNotify and reads the property with take_property. An INCR
 * answer is then followed chunk by chunk: each delete of the property asks for the next chunk, and
 * an empty chunk ends the transfer. wait_for polls the connection's socket until the deadline.
 */
#include "frontend/platform/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

namespace platform {

namespace {

// One second in all for a text call: both conversions and every INCR chunk.
constexpr double answer_deadline_ms = 1000;

double now_ms() {
  // The steady clock is used so that changes to the wall clock do not move deadlines.
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Appends the property's whole value and deletes it; returns its type.
Atom take_property(::Display* x, Window w, Atom property, std::string& out) {
  Atom type = None;
  long offset = 0;  // in 32-bit units, as the protocol counts
  unsigned long remaining = 0;
  do {
    int format;
    unsigned long count;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so 1 << 20 asks for up to 4 MiB a request. The loop
    // repeats while the server reports bytes remaining, moving the offset on by the bytes read
    // divided by 4.
    if (XGetWindowProperty(x, w, property, offset, 1 << 20, False, AnyPropertyType, &type, &format, &count,
                           &remaining, &data) != Success)
      return None;
    if (data) {
      size_t bytes = count * size_t(format / 8);
      out.append(reinterpret_cast<const char*>(data), bytes);
      offset += long(bytes / 4);
      XFree(data);
    }
  } while (remaining > 0);
  // For an INCR owner this delete asks for the next chunk.
  XDeleteProperty(x, w, property);
  return type;
}

bool wait_for(::Display* x, int event_type, double deadline_ms, XEvent& ev) {
  while (true) {
    while (XPending(x)) {
      XNextEvent(x, &ev);
      // Events of any other type are discarded.
      if (ev.type == event_type) return true;
    }
    double left = deadline_ms - now_ms();
    if (left <= 0) return false;
    pollfd p{ConnectionNumber(x), POLLIN, 0};
    // Adding 1 ms keeps poll from waking just before the deadline: 0.4 ms left waits 1 ms. The
    // result is ignored, because the loop checks the events and the deadline again.
    poll(&p, 1, int(left) + 1);
  }
}

}  // namespace

X11Clipboard::X11Clipboard() {
  x_ = XOpenDisplay(nullptr);
  // Without a display x_ stays null, and text then gives "".
  if (!x_) return;
  window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 1, 1, 0, 0, 0);
  // PropertyChangeMask is what delivers the PropertyNotify events an INCR transfer is read by.
  XSelectInput(x_, window_, PropertyChangeMask);
  clipboard_ = XInternAtom(x_, "CLIPBOARD", False);
  utf8_ = XInternAtom(x_, "UTF8_STRING", False);
  incr_ = XInternAtom(x_, "INCR", False);
  property_ = XInternAtom(x_, "QUORVIST_CLIPBOARD", False);
}

X11Clipboard::~X11Clipboard() {
  if (x_) XCloseDisplay(x_);
}

std::string X11Clipboard::text() {
  // With no owner, no request is sent and no time is spent waiting.
  if (!x_ || XGetSelectionOwner(x_, clipboard_) == None) return "";
  const double deadline = now_ms() + answer_deadline_ms;
  std::string out;
  if (convert(utf8_, out, deadline)) return out;
  // Cleared so that a partial UTF-8 answer does not run into the STRING text.
  out.clear();
  if (convert(XA_STRING, out, deadline)) return out;
  return "";
}

bool X11Clipboard::convert(unsigned long target, std::string& out, double deadline_ms) {
  // Answers to an earlier, abandoned request must not be taken for this one.
  XEvent stale;
  while (XPending(x_)) XNextEvent(x_, &stale);
  XDeleteProperty(x_, window_, property_);

  XConvertSelection(x_, clipboard_, target, property_, window_, CurrentTime);
  XFlush(x_);
  XEvent ev;
  do {
    if (!wait_for(x_, SelectionNotify, deadline_ms, ev)) return false;
  } while (ev.xselection.selection != clipboard_);
  // A property of None is the owner's refusal.
  if (ev.xselection.property == None) return false;

  // take_property deletes the property only once it has read all of it; for
  // an INCR owner that delete is the request for the first chunk.
  std::string first;
  if (take_property(x_, window_, property_, first) != incr_) {
    out = std::move(first);
    return true;
  }
  XFlush(x_);
  while (true) {
    do {
      if (!wait_for(x_, PropertyNotify, deadline_ms, ev)) return false;
    } while (ev.xproperty.atom != property_ || ev.xproperty.state != PropertyNewValue);
    std::string chunk;
    take_property(x_, window_, property_, chunk);
    XFlush(x_);
    // An empty chunk marks the end of an INCR transfer.
    if (chunk.empty()) return true;
    out += chunk;
  }
}

}  // namespace platform
