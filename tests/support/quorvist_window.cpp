#include "quorvist_window.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace e2e {

using namespace std::chrono_literals;

void park_pointer() { std::system("xdotool mousemove 0 0 >/dev/null 2>&1"); }

std::string quorvist_window() {
  const std::string id = output_of("xdotool search --name '^Pervatino: Quorvist' 2>/dev/null");
  return id.substr(0, id.find('\n'));
}

bool pointer_at_end(const std::string& id) {
  const std::string window = output_of("xdotool getwindowgeometry --shell " + id);
  const std::string mouse = output_of("xdotool getmouselocation --shell");
  return shell_value(mouse, "X") - shell_value(window, "X") == 1110 &&
         shell_value(mouse, "Y") - shell_value(window, "Y") == 671;
}

std::string wait_for_window(Process& quorvist, const std::function<bool(const std::string& id)>& ready) {
  std::string id;
  const auto until = std::chrono::steady_clock::now() + 120s;
  while (quorvist.running() && std::chrono::steady_clock::now() < until) {
    if (id.empty()) id = quorvist_window();
    if (!id.empty() && ready(id)) return id;
    std::this_thread::sleep_for(100ms);
  }
  return "";
}

display::Image screenshot(const std::string& id, const std::string& folder) {
  const std::string file = folder + "/shot.rgb";
  const std::string geometry = output_of("xdotool getwindowgeometry --shell " + id);
  display::Image img(std::max(1, shell_value(geometry, "WIDTH")), std::max(1, shell_value(geometry, "HEIGHT")));
  std::system(("import -window " + id + " -depth 8 rgb:" + file + " 2>/dev/null").c_str());
  const std::string bytes = slurp(file);
  if (bytes.size() != img.px.size() * 3) return display::Image();
  for (size_t i = 0; i < img.px.size(); ++i)
    img.px[i] = 0xFF000000u | uint32_t(uint8_t(bytes[3 * i])) << 16 | uint32_t(uint8_t(bytes[3 * i + 1])) << 8 |
                uint8_t(bytes[3 * i + 2]);
  return img;
}

display::Image steady_screenshot(const std::string& id, const std::string& folder) {
  display::Image last = screenshot(id, folder);
  for (int tries = 0; tries < 100; ++tries) {
    std::this_thread::sleep_for(100ms);
    display::Image now = screenshot(id, folder);
    if (now.w > 1 && now.w == last.w && now.px == last.px) return now;
    last = now;
  }
  return last;
}

void type_keys(const std::string& id, const std::string& keys) {
  std::system(("xdotool windowfocus --sync " + id + " key " + keys).c_str());
}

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
  XCloseDisplay(x);
  return true;
}

}  // namespace e2e
