// How soon a picture named on the command line is on the screen: from the
// program's start to the picture's first pixel in the window, polled with a
// one-pixel XGetImage of the root window every 2 ms, for an 8 x 8, a 24-Mpx
// and a 72-Mpx picture of each format. Each program named is timed, then feh
// where it is installed, runs alternating so a busy machine weighs on all of
// them alike. Beside each picture: the median time of each program, its ratio
// to the same program's 8 x 8 picture of the format, and the time of decoding
// the picture alone in this process (the front end's own decoder), so a figure
// taken with one free processor can be judged against max(8 x 8, decoding).
//
// Run it on a private display (there is no window manager there, so a window
// placed at (13, 13) has its first pixel there):
//   scripts/with-xvfb build/bench-bin/picture_start [--runs N] [--pictures DIR] bin/Quorvist [OTHER...]
// The pictures are made once into DIR (default: a folder in the temporary
// directory) and reused from there.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "frontend/picture/picture.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Where the window's corner lands, its size, and blocks of one colour at the
// picture's top-left corner, where Quorvist shows it, and at its centre,
// where feh shows it, that the poll looks for.
constexpr int window_x = 13, window_y = 13, window_w = 1344, window_h = 700;
constexpr int marker_side = 64;
constexpr uint8_t marker[3] = {250, 20, 200};
// JPEG blurs the marker's colour a little.
constexpr int marker_tolerance = 40;
constexpr double deadline_ms = 60000;

// A program to time and the screen position where it shows a marker.
struct Command {
  std::string name;
  std::vector<std::string> argv;  // the picture's path is added
  int poll_x, poll_y;
};

struct Picture {
  std::string name, path;
  int w, h;
};

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

// A photo's worth of detail: smooth colour gradients with fine noise, which
// neither format compresses away, and the marker block in the corner.
std::vector<uint8_t> photo_rgb(int w, int h) {
  std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y) {
    uint8_t* row = rgb.data() + size_t(y) * size_t(w) * 3;
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = int(seed >> 28) - 8;
      const bool at_centre = std::abs(x - w / 2) < marker_side / 2 && std::abs(y - h / 2) < marker_side / 2;
      if ((x < marker_side && y < marker_side) || at_centre) {
        std::memcpy(row + 3 * x, marker, 3);
        continue;
      }
      row[3 * x] = uint8_t(std::clamp(int(uint64_t(x) * 255 / uint64_t(w)) + noise, 0, 255));
      row[3 * x + 1] = uint8_t(std::clamp(int(uint64_t(y) * 255 / uint64_t(h)) + noise, 0, 255));
      row[3 * x + 2] = uint8_t(std::clamp(128 + int((x ^ y) & 63) + noise, 0, 255));
    }
  }
  return rgb;
}

bool write_jpeg(const std::string& path, const std::vector<uint8_t>& rgb, int w, int h) {
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const bool ok = tj && tjCompress2(tj, rgb.data(), w, 0, h, TJPF_RGB, &out, &size, TJSAMP_420, 90, 0) == 0;
  if (ok) {
    FILE* f = std::fopen(path.c_str(), "wb");
    const bool written = f && std::fwrite(out, 1, size, f) == size;
    if (f) std::fclose(f);
    tjFree(out);
    tjDestroy(tj);
    return written;
  }
  if (tj) tjDestroy(tj);
  return false;
}

bool write_png(const std::string& path, const std::vector<uint8_t>& rgb, int w, int h) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(w);
  image.height = uint32_t(h);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

std::vector<Picture> make_pictures(const std::string& folder) {
  fs::create_directories(folder);
  struct Size {
    const char* name;
    int w, h;
  };
  const Size sizes[] = {{"8x8", 8, 8}, {"24-Mpx", 6000, 4000}, {"72-Mpx", 12000, 6000}};
  std::vector<Picture> pictures;
  for (const char* format : {"jpg", "png"}) {
    for (const Size& s : sizes) {
      const std::string path = folder + "/" + s.name + "." + format;
      if (!fs::exists(path)) {
        std::printf("making %s\n", path.c_str());
        std::fflush(stdout);
        const std::vector<uint8_t> rgb = photo_rgb(s.w, s.h);
        const bool ok = std::strcmp(format, "jpg") == 0 ? write_jpeg(path + ".part", rgb, s.w, s.h)
                                                        : write_png(path + ".part", rgb, s.w, s.h);
        if (!ok) {
          std::fprintf(stderr, "picture_start: cannot write %s\n", path.c_str());
          std::exit(1);
        }
        fs::rename(path + ".part", path);
      }
      pictures.push_back({std::string(s.name) + " " + (format[0] == 'j' ? "JPEG" : "PNG"), path, s.w, s.h});
    }
  }
  return pictures;
}

bool shows_marker(Display* x, Window root, int poll_x, int poll_y) {
  XImage* img = XGetImage(x, root, poll_x, poll_y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return false;
  const unsigned long p = XGetPixel(img, 0, 0);
  XDestroyImage(img);
  const int rgb[3] = {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
  for (int i = 0; i < 3; ++i)
    if (std::abs(rgb[i] - marker[i]) > marker_tolerance) return false;
  return true;
}

// Paints the place where the marker appears black, so that the last run's
// window leaves nothing the next run could be mistaken for.
void clear_marker(Display* x, Window root) {
  XClearArea(x, root, 0, 0, 0, 0, False);
  XSync(x, False);
}

// Milliseconds from the start of the command to the marker on the screen;
// -1 when it did not show within the deadline or the program ended first.
// A viewer that ignores SIGTERM would hang the whole run: it gets a moment to
// close its window, then is killed.
void stop(pid_t pid) {
  kill(pid, SIGTERM);
  const Clock::time_point asked = Clock::now();
  while (ms_since(asked) < 2000) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

double time_to_picture(Display* x, const Command& command, const std::string& picture) {
  const Window root = DefaultRootWindow(x);
  clear_marker(x, root);
  if (shows_marker(x, root, command.poll_x, command.poll_y)) {
    std::fprintf(stderr, "picture_start: the marker is on the screen before the program starts\n");
    std::exit(1);
  }
  std::vector<char*> argv;
  for (const std::string& a : command.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(const_cast<char*>(picture.c_str()));
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[0], argv.data());
    _exit(127);
  }
  double ms = -1;
  while (ms_since(start) < deadline_ms) {
    if (shows_marker(x, root, command.poll_x, command.poll_y)) {
      ms = ms_since(start);
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  stop(pid);
  return ms;
}

double decoding_ms(const Picture& p) {
  raster::Image img;
  std::string reason;
  const Clock::time_point start = Clock::now();
  if (!picture::load_picture_file(p.path, img, reason)) {
    std::fprintf(stderr, "picture_start: %s\n", reason.c_str());
    std::exit(1);
  }
  return ms_since(start);
}

bool feh_installed() { return std::system("command -v feh >/dev/null 2>&1") == 0; }

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  std::string folder = (fs::temp_directory_path() / "picture-start-pictures").string();
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc) {
      folder = argv[++i];
    } else {
      programs.push_back(argv[i]);
    }
  }
  if (programs.empty()) {
    std::fprintf(stderr, "usage: picture_start [--runs N] [--pictures DIR] PROGRAM...\n");
    return 2;
  }
  Display* x = XOpenDisplay(nullptr);
  if (!x) {
    std::fprintf(stderr, "picture_start: cannot open the display; run it under scripts/with-xvfb\n");
    return 1;
  }

  const std::vector<Picture> pictures = make_pictures(fs::absolute(folder).string());
  std::vector<Command> commands;
  // Inside the corner marker of the 8 x 8 picture too.
  for (const std::string& p : programs) commands.push_back({p, {fs::absolute(p).string()}, window_x + 3, window_y + 3});
  if (feh_installed()) {
    const std::string geometry = std::to_string(window_w) + "x" + std::to_string(window_h) + "+" +
                                 std::to_string(window_x) + "+" + std::to_string(window_y);
    // feh shows a picture larger than its window at its own size, centred.
    commands.push_back({"feh", {"feh", "--borderless", "--zoom", "100", "--geometry", geometry},
                        window_x + window_w / 2, window_y + window_h / 2});
  }

  // times[picture][command] and the decoding alone, per picture.
  std::vector<std::vector<std::vector<double>>> times(pictures.size(),
                                                      std::vector<std::vector<double>>(commands.size()));
  std::vector<std::vector<double>> decoding(pictures.size());
  for (int r = 0; r < runs; ++r) {
    for (size_t p = 0; p < pictures.size(); ++p) {
      for (size_t c = 0; c < commands.size(); ++c) {
        const double ms = time_to_picture(x, commands[c], pictures[p].path);
        std::printf("run %d %-12s %-40s %8.1f ms\n", r + 1, pictures[p].name.c_str(), commands[c].name.c_str(), ms);
        std::fflush(stdout);
        if (ms >= 0) times[p][c].push_back(ms);
      }
      decoding[p].push_back(decoding_ms(pictures[p]));
    }
  }

  std::printf("\nmedian of %d runs, milliseconds from the start to the picture's first pixel on the screen;\n"
              "(x N): against the same program's 8x8 picture of the format\n\n",
              runs);
  std::printf("%-14s", "picture");
  for (const Command& c : commands) std::printf(" | %-28.28s", c.name.c_str());
  std::printf(" | %s\n", "decoding alone");
  for (size_t p = 0; p < pictures.size(); ++p) {
    const size_t floor_row = p - p % 3;  // the 8x8 picture of the same format
    std::printf("%-14s", pictures[p].name.c_str());
    for (size_t c = 0; c < commands.size(); ++c) {
      const double ms = median(times[p][c]);
      const double floor_ms = median(times[floor_row][c]);
      if (ms < 0) {
        std::printf(" | %-28s", "did not show");
      } else {
        char cell[64];
        std::snprintf(cell, sizeof cell, "%.0f ms (x %.2f)", ms, floor_ms > 0 ? ms / floor_ms : 0.0);
        std::printf(" | %-28s", cell);
      }
    }
    std::printf(" | %.0f ms\n", median(decoding[p]));
  }
  XCloseDisplay(x);
  return 0;
}
