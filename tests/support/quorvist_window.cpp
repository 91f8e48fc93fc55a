/*
 * Drives Quorvist's window from outside through xdotool, ImageMagick's import and a raw X client
 * message, running each tool with support::run. wait_for_window first finds the window by its
 * title and then polls the caller's readiness test. screenshot parses the binary PPM that import
 * writes into opaque pixels, and steady_screenshot repeats it until two captures match.
 */
#include "tests/support/quorvist_window.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <utility>

#include "tests/support/poll.h"

namespace support {

namespace {

std::string xdotool(const std::vector<std::string>& arguments) {
  Command command{{"xdotool"}};
  command.argv.insert(command.argv.end(), arguments.begin(), arguments.end());
  return run(command).out;
}

}  // namespace

void park_pointer() { xdotool({"mousemove", "0", "0"}); }

std::string quorvist_window() {
  const std::string id = xdotool({"search", "--name", "^Pervatino: Quorvist"});
  // xdotool prints one id per line, and only the first is kept. No output gives an empty id.
  return id.substr(0, id.find('\n'));
}

bool pointer_at_end(const std::string& id) {
  return run({{SCRIPTS_DIR "/report-finished", id}}).status == 0;
}

std::string wait_for_window(Running& quorvist, const std::function<bool(const std::string& id)>& ready) {
  std::string id;
  std::string found;
  wait_until(120s, [&] {
    // Returning true once the program has ended stops the wait at once, with found still empty.
    if (!quorvist.running()) return true;
    if (id.empty()) id = quorvist_window();
    if (!id.empty() && ready(id)) found = id;
    return !found.empty();
  });
  return found;
}

raster::Image screenshot(const std::string& id) {
  const std::string ppm = run({{"import", "-window", id, "-depth", "8", "ppm:-"}}).out;
  int w = 0, h = 0, max = 0, header = 0;
  // %n stores the byte count of the header text up to the maximum value, so the pixel data can be
  // located.
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &w, &h, &max, &header) != 3 || max != 255) return {};
  const size_t start = size_t(header) + 1;  // one whitespace byte ends the header
  // Example: a 2 x 1 picture needs 6 bytes after start. A shorter capture gives an empty image.
  if (w <= 0 || h <= 0 || ppm.size() < start + size_t(w) * size_t(h) * 3) return {};
  raster::Image img(w, h);
  const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + start);
  for (uint32_t& px : img.px) {
    px = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    p += 3;
  }
  return img;
}

raster::Image steady_screenshot(const std::string& id) {
  raster::Image last;
  wait_until(10s, [&] {
    raster::Image now = screenshot(id);
    // The first capture is compared with an empty image, so it never counts as steady. On timeout
    // the latest capture is returned.
    const bool steady = now.w > 0 && now.w == last.w && now.px == last.px;
    last = std::move(now);
    return steady;
  });
  return last;
}

void type_keys(const std::string& id, const std::string& keys) {
  std::vector<std::string> arguments = {"windowfocus", "--sync", id, "key"};
  for (size_t from = 0; from < keys.size();) {
    const size_t blank = keys.find(' ', from);
    // Example: "ctrl+a Down" adds "ctrl+a" and then "Down". With no blank left, substr takes the
    // rest of the text.
    arguments.push_back(keys.substr(from, blank - from));
    from = blank == std::string::npos ? keys.size() : blank + 1;
  }
  xdotool(arguments);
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
  // XCloseDisplay flushes the queued event before the connection closes.
  XCloseDisplay(x);
  return true;
}

}  // namespace support
