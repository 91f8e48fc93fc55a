#include "frontend/platform/glut_platform.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "frontend/platform/input_queues.h"
#include "frontend/platform/posix_services.h"
#include "frontend/platform/window_platform.h"

namespace platform {

namespace {

GlutPlatform* instance = nullptr;

// The extended keys freeglut reports, by the key codes of Key hit; the key
// text of those that type is a zero byte and the scan code. Keys left out
// make no key event.
struct SpecialKey {
  int glut_key;
  int32_t code;
  bool types;  // modifiers and Num Lock type nothing
};

constexpr SpecialKey special_keys[] = {
    {GLUT_KEY_F1, keycode::f1, true},
    {GLUT_KEY_F2, keycode::f1 + 1 * 256, true},
    {GLUT_KEY_F3, keycode::f1 + 2 * 256, true},
    {GLUT_KEY_F4, keycode::f1 + 3 * 256, true},
    {GLUT_KEY_F5, keycode::f1 + 4 * 256, true},
    {GLUT_KEY_F6, keycode::f1 + 5 * 256, true},
    {GLUT_KEY_F7, keycode::f1 + 6 * 256, true},
    {GLUT_KEY_F8, keycode::f1 + 7 * 256, true},
    {GLUT_KEY_F9, keycode::f1 + 8 * 256, true},
    {GLUT_KEY_F10, keycode::f1 + 9 * 256, true},
    {GLUT_KEY_F11, keycode::f11, true},
    {GLUT_KEY_F12, keycode::f12, true},
    {GLUT_KEY_UP, keycode::up, true},
    {GLUT_KEY_DOWN, keycode::down, true},
    {GLUT_KEY_LEFT, keycode::left, true},
    {GLUT_KEY_RIGHT, keycode::right, true},
    {GLUT_KEY_HOME, keycode::home, true},
    {GLUT_KEY_END, keycode::end, true},
    {GLUT_KEY_PAGE_UP, keycode::page_up, true},
    {GLUT_KEY_PAGE_DOWN, keycode::page_down, true},
    {GLUT_KEY_INSERT, keycode::insert, true},
    {GLUT_KEY_DELETE, keycode::keypad_delete, true},
    {GLUT_KEY_BEGIN, keycode::keypad_centre, true},
    {GLUT_KEY_NUM_LOCK, keycode::num_lock, false},
    {GLUT_KEY_SHIFT_L, keycode::shift_left, false},
    {GLUT_KEY_SHIFT_R, keycode::shift_right, false},
    {GLUT_KEY_CTRL_L, keycode::ctrl, false},
    {GLUT_KEY_CTRL_R, keycode::ctrl, false},
    {GLUT_KEY_ALT_L, keycode::alt, false},
    {GLUT_KEY_ALT_R, keycode::alt, false},
    {GLUT_KEY_SUPER_L, keycode::super_left, false},
    {GLUT_KEY_SUPER_R, keycode::super_right, false},
};

const SpecialKey* special_key(int glut_key) {
  for (const SpecialKey& k : special_keys)
    if (k.glut_key == glut_key) return &k;
  return nullptr;
}

}  // namespace

std::unique_ptr<Platform> make_window_platform(char* program) {
  return std::make_unique<GlutPlatform>(program);
}

GlutPlatform::GlutPlatform(char* program) {
  instance = this;
  // freeglut sees the program's name alone: it would take X options such as
  // -display out of a command line, which names the user's picture.
  int glut_argc = 1;
  char* glut_argv[] = {program, nullptr};
  glutInit(&glut_argc, glut_argv);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  glutInitWindowSize(initial_screen_width, initial_screen_height);
  window_ = glutCreateWindow("");
  window_w_ = initial_screen_width;
  window_h_ = initial_screen_height;

  GLenum glew = glewInit();
  if (glew != GLEW_OK)
    report_failure("GLEW failed (error " + std::to_string(glew) + ": " +
                   reinterpret_cast<const char*>(glewGetErrorString(glew)) + ")");
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_);
  if (max_texture_ <= 0) max_texture_ = 1024;

  glutDisplayFunc(on_display);
  glutReshapeFunc(on_reshape);
  glutCloseFunc(on_close);
  glutMouseFunc(on_mouse);
  glutMotionFunc(on_motion);
  glutPassiveMotionFunc(on_motion);
  glutKeyboardFunc(on_key);
  glutKeyboardUpFunc(on_key_up);
  glutSpecialFunc(on_special);
  glutSpecialUpFunc(on_special_up);
  glutIgnoreKeyRepeat(0);  // held arrows are meant to repeat
}

GlutPlatform::~GlutPlatform() {
  if (!closed_) {
    for (Tile& t : tiles_) glDeleteTextures(1, &t.texture);
    glutDestroyWindow(window_);
  }
  instance = nullptr;
}

// --- window --------------------------------------------------------------

void GlutPlatform::set_title(const std::string& title) {
  if (!closed_) glutSetWindowTitle(title.c_str());
}

void GlutPlatform::move_window(int x, int y) {
  if (!closed_) glutPositionWindow(x, y);
}

int GlutPlatform::desktop_width() { return glutGet(GLUT_SCREEN_WIDTH); }

void GlutPlatform::make_tiles(int w, int h) {
  for (Tile& t : tiles_) glDeleteTextures(1, &t.texture);
  tiles_.clear();
  for (int y = 0; y < h; y += max_texture_) {
    for (int x = 0; x < w; x += max_texture_) {
      Tile t{0, x, y, std::min(max_texture_, w - x), std::min(max_texture_, h - y)};
      glGenTextures(1, &t.texture);
      glBindTexture(GL_TEXTURE_2D, t.texture);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      // An RGB texture drops alpha at upload, so the window shows no transparency.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, t.w, t.h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
      tiles_.push_back(t);
    }
  }
  image_w_ = w;
  image_h_ = h;
}

void GlutPlatform::show(const raster::Image& screen) {
  if (closed_) return;
  if (screen.w != image_w_ || screen.h != image_h_) {
    make_tiles(screen.w, screen.h);
    if (screen.w != window_w_ || screen.h != window_h_) glutReshapeWindow(screen.w, screen.h);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, screen.w);
  for (const Tile& t : tiles_) {
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, t.x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, t.y);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // 0xAARRGGBB words read as BGRA with the reversed packing are the image's
    // own layout, so the driver copies without swizzling on its own.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.w, t.h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, screen.px.data());
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  draw();
}

// Draws the tiles 1:1 from the window's top-left corner; until a pending
// resize arrives the window may be larger or smaller than the image.
void GlutPlatform::draw() {
  glViewport(0, 0, window_w_, window_h_);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, window_w_, window_h_, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_BLEND);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  for (const Tile& t : tiles_) {
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(t.x, t.y);
    glTexCoord2f(1, 0);
    glVertex2i(t.x + t.w, t.y);
    glTexCoord2f(1, 1);
    glVertex2i(t.x + t.w, t.y + t.h);
    glTexCoord2f(0, 1);
    glVertex2i(t.x, t.y + t.h);
    glEnd();
  }
  glDisable(GL_TEXTURE_2D);
  glutSwapBuffers();
}

bool GlutPlatform::pump_events(InputQueues& queues) {
  if (closed_) return false;
  feeding_ = &queues;
  glutMainLoopEvent();
  feeding_ = nullptr;
  return !closed_;
}

// --- callbacks -----------------------------------------------------------

void GlutPlatform::on_display() {
  instance->exposed_ = true;
  instance->draw();
}

void GlutPlatform::on_reshape(int w, int h) {
  instance->window_w_ = w;
  instance->window_h_ = h;
}

// freeglut destroys windows late, at the next event pass or at exit, and
// calls this then: possibly after the platform itself is gone.
void GlutPlatform::on_close() {
  if (instance) instance->closed_ = true;
}

void GlutPlatform::push_pointer(int x, int y, int wheel) {
  if (!feeding_) return;
  MouseMessage m;
  m.x = x;
  m.y = y;
  m.left = left_;
  m.right = right_;
  m.middle = middle_;
  if (wheel != 0)
    feeding_->push_wheel_notch(m, wheel);
  else
    feeding_->push_mouse(m);
}

void GlutPlatform::on_mouse(int button, int state, int x, int y) {
  GlutPlatform& p = *instance;
  const bool down = state == GLUT_DOWN;
  switch (button) {
    case GLUT_LEFT_BUTTON: p.left_ = down; break;
    case GLUT_RIGHT_BUTTON: p.right_ = down; break;
    case GLUT_MIDDLE_BUTTON: p.middle_ = down; break;
    // Without a wheel callback each notch arrives as a press and a release of
    // button 3 (turned away from the user) or 4 (towards); the press counts.
    case 3:
    case 4:
      if (down) p.push_pointer(x, y, button == 3 ? -1 : +1);
      return;
    // The sideways wheel, back, forward and beyond: no button the program
    // reads, but each press and release is a message all the same.
    default: break;
  }
  p.push_pointer(x, y, 0);
}

void GlutPlatform::on_motion(int x, int y) { instance->push_pointer(x, y, 0); }

void GlutPlatform::on_key(unsigned char key, int, int) {
  if (instance->feeding_) instance->feeding_->key_pressed(key, std::string(1, char(key)));
}

// The byte of a release is translated with the modifiers of that moment:
// "a" pressed with Shift held and released after Shift comes back as "a",
// not "A". A letter released in the other case releases the held one.
void GlutPlatform::on_key_up(unsigned char key, int, int) {
  InputQueues* q = instance->feeding_;
  if (!q) return;
  int32_t code = key;
  if (!q->is_down(code) && std::isalpha(key)) {
    int32_t other = std::islower(key) ? std::toupper(key) : std::tolower(key);
    if (q->is_down(other)) code = other;
  }
  q->key_released(code);
}

void GlutPlatform::on_special(int key, int, int) {
  const SpecialKey* k = special_key(key);
  if (!instance->feeding_ || !k) return;
  instance->feeding_->key_pressed(k->code, k->types ? std::string{'\0', char(k->code / 256)} : std::string());
}

void GlutPlatform::on_special_up(int key, int, int) {
  const SpecialKey* k = special_key(key);
  if (!instance->feeding_ || !k) return;
  instance->feeding_->key_released(k->code);
}

// --- pointer -------------------------------------------------------------

void GlutPlatform::set_pointer_shape(PointerShape shape) {
  if (closed_) return;
  switch (shape) {
    case PointerShape::Default: glutSetCursor(GLUT_CURSOR_LEFT_ARROW); break;
    case PointerShape::Wait: glutSetCursor(GLUT_CURSOR_WAIT); break;
    case PointerShape::Crosshair: glutSetCursor(GLUT_CURSOR_CROSSHAIR); break;
    case PointerShape::Hidden: glutSetCursor(GLUT_CURSOR_NONE); break;
  }
}

void GlutPlatform::move_pointer(int x, int y) {
  if (!closed_) glutWarpPointer(x, y);
}

// --- system --------------------------------------------------------------

std::string GlutPlatform::current_directory() { return working_directory(); }

std::optional<uint64_t> GlutPlatform::available_memory() { return memory_available_now(); }

std::tm GlutPlatform::local_time() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

double GlutPlatform::monotonic_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void GlutPlatform::sleep_ms(double ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

void GlutPlatform::run_shell(const std::string& command_line) {
  std::string reason;
  if (!run_sh(command_line, reason)) report_failure("Shell command: cannot start /bin/sh: " + reason);
}

void GlutPlatform::report_failure(const std::string& message) { print_failure(message); }

void GlutPlatform::end_program(int status) {
  if (!closed_) {
    closed_ = true;
    glutDestroyWindow(window_);
  }
  std::fflush(nullptr);
  std::exit(status);
}

}  // namespace platform
