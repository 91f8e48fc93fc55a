#pragma once
#include <string>

struct _XDisplay;

namespace platform {

// Reads the desktop's CLIPBOARD selection as text. It keeps an X connection
// and an unmapped window of its own, because the window toolkit does not hand
// out the selection events of its connection.
class X11Clipboard {
 public:
  X11Clipboard();
  ~X11Clipboard();
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  // UTF-8 text, or STRING if the owner offers no UTF-8; "" when nobody owns
  // the clipboard, when the owner does not answer within about a second, or
  // when the X server cannot be reached.
  std::string text();

 private:
  // The conversion into target; false if the owner refused it or timed out.
  bool convert(unsigned long target, std::string& out, double deadline_ms);

  _XDisplay* x_ = nullptr;
  unsigned long window_ = 0;
  unsigned long clipboard_ = 0, utf8_ = 0, incr_ = 0, property_ = 0;
};

}  // namespace platform
