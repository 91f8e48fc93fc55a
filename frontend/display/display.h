#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "frontend/display/pacer.h"
#include "frontend/display/surfaces.h"
#include "frontend/platform/input_queues.h"
#include "frontend/platform/platform.h"
#include "frontend/raster/image.h"
#include "frontend/picture/picture_decoding.h"
#include "frontend/raster/text.h"

namespace display {

// The raster, text, input, clock and process services that the front end's
// procedures call. Images and fonts are named by handles: -2 and below for
// images, -1 for a failed create or load, 0 for the screen image, 32 and up
// for loaded fonts (builtin_font is the built-in one). Truth values are -1
// for true and 0 for false. Everything the services cannot do (an
// unknown handle, a size of 0) is reported through Platform::report_failure
// with the operation's name and then ignored; nothing corrupts memory.
// Every image counts the operations that drew on it, so that work whose
// result would not change can be left out: Present hands the window a screen
// image only when it differs from the one shown last.
// Display keeps the destination and the screen image shown, and hands the
// work on: handles and every change of pixels to Surfaces, pixels and text to
// the raster core, picture and font files to the picture layer, the window,
// input and the system to the platform, waits and the window's following to
// the pacer. Its drawing and window services
// are in display.cpp, input in display_input.cpp, the system's in
// display_system.cpp.
class Display {
 public:
  explicit Display(platform::Platform& platform);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // The screen image starts as an image of the window's own, of the window's
  // initial size and named only by handle 0, until the program makes one of
  // its images the screen image.

  // Images.
  int32_t create_image(int w, int h);               // all pixels 0x00000000
  int32_t load_picture(const std::string& path);    // -1 on failure, reason in last_load_error()
  const std::string& last_load_error() const { return load_error_; }
  // A picture decoding on a thread of its own while the program goes on, in
  // place of any earlier one; ending the program waits for it. Until it is
  // taken, new images are checked against the memory available with the
  // picture's claim (PictureDecoding::memory_claim) beside them.
  void start_decoding(std::unique_ptr<picture::PictureDecoding> decoding) { decoding_ = std::move(decoding); }
  const picture::PictureDecoding* decoding() const { return decoding_.get(); }
  int32_t load_decoded_picture();  // waits for it; then as load_picture
  void free_image(int32_t h);  // the screen image cannot be freed; a freed destination gives way to the screen image
  int width(int32_t h);
  int height(int32_t h);
  // The pixels of h, to read; nullptr if unknown.
  const raster::Image* image(int32_t h);
  // The pixels of h for code that writes them directly (tests, benchmarks):
  // counts as a drawing operation on h. nullptr if unknown.
  raster::Image* edit_image(int32_t h);
  // How many drawing operations have been done on h so far (0 names the
  // screen image): equal counts mean the same pixels. 0 if unknown.
  uint64_t change_count(int32_t h);
  const DrawingState* drawing_state(int32_t h);  // nullptr if unknown
  int live_images() const { return surfaces_.live_images(); }  // besides the screen image, not freed

  // The screen image: the window takes h's size and h becomes the destination.
  // Before the first present the window shows it at once.
  void make_screen(int32_t h);
  int32_t screen() const { return surfaces_.screen(); }
  void select_destination(int32_t h);  // 0 names the screen image
  int32_t destination() const { return dest_; }

  // Drawing on the destination. All but clear blend by source alpha.
  void set_foreground(uint32_t c);
  void set_background(uint32_t c);
  void clear();
  // Pixels with c's RGB get alpha 0. A call with the colour of the last one on
  // an image that nothing has drawn on since has nothing to do and is no
  // drawing operation.
  void make_transparent(uint32_t c, int32_t h);
  void circle(int cx, int cy, int r, uint32_t c);
  void span(int x1, int x2, int y, uint32_t c);
  void pixel(int x, int y, uint32_t c);
  // An omitted rectangle is the whole image; sizes that differ are sampled
  // nearest-neighbour; clipped to both images.
  void copy(int32_t src, std::optional<raster::Rect> from, int32_t dst, std::optional<raster::Rect> to);
  // The destination given by its top-left corner alone keeps the source's size.
  void copy_to(int32_t src, std::optional<raster::Rect> from, int32_t dst, int x, int y);
  // A magnifier's lens, size x size, drawn onto dst with its top-left corner
  // at (x, y) in one pass (see raster/lens.h): src's rectangle `from` seen
  // through the whole of mask, both scaled to the lens, with see_through's
  // colour in the lens showing dst as it was. The same pixels as copying src
  // and then mask onto a new size x size image, making see_through
  // transparent in it and copying it onto dst, without that image. The
  // scaled mask is kept until the mask is drawn on or another size comes.
  void draw_lens(int32_t src, raster::Rect from, int32_t mask, int size, uint32_t see_through, int32_t dst, int x,
                 int y);

  // Text.
  int32_t load_font(const std::string& path, int size);  // monospace; -1 on failure
  void select_font(int32_t f);                           // cursor to row 1, column 1
  void print_text(int x, int y, const std::string& text);
  // The cursor of the destination: print_piece prints at it (starting on the
  // next row when the text does not fit the rest of the row) and moves it on;
  // end_line moves it to the start of the next row.
  void locate(int row, int col);
  void print_piece(const std::string& text);
  void end_line();
  void print_line(int row, int col, const std::string& text);  // locate, print_piece, end_line
  int char_width();   // of the destination's font
  int row_height();

  // Window.
  void set_title(const std::string& title);
  void move_window(int x, int y);
  int desktop_width();   // waits until the window is open
  int window_open();     // -1 / 0
  void wait_window_open();
  // The window shows the screen image from now on until the next present; a
  // screen image the window already shows, unchanged, is not handed over again.
  void present();

  // Mouse.
  int next_mouse();      // -1 when a message was taken
  int mouse_x();         // of the current message, clamped to the screen image
  int mouse_y();
  int mouse_button(int n);  // 1 left, 2 right, 3 middle; -1 while down
  int mouse_wheel();
  void move_pointer(int x, int y);
  void pointer_shape(platform::PointerShape shape);

  // Keyboard.
  int32_t key_hit();
  int key_down(int32_t code);  // -1 while held
  std::string key_text();

  // System.
  std::string current_directory();
  std::optional<uint64_t> available_memory() { return platform_.available_memory(); }
  std::string time_of_day();  // "HH:MM:SS", local
  std::string date();         // "MM-DD-YYYY", local
  void shell(const std::string& command_line);
  void delay(double seconds);
  void frame_limit(double frames_per_second);
  void report_failure(const std::string& message) { platform_.report_failure(message); }
  [[noreturn]] void end_program(int status);

 private:
  void pump_window();  // window events; a closed window ends the program
  Surface* dest_or_fault(const char* operation) { return surfaces_.find_or_fault(dest_, operation); }
  // Runs draw(Image&, DrawingState&) on the destination, counted as a change.
  template <typename Draw>
  void draw_on_destination(const char* operation, Draw&& draw) {
    surfaces_.draw(dest_, operation, std::forward<Draw>(draw));
  }
  void show_screen();
  raster::TextStyle text_style(const DrawingState& state) const;

  platform::Platform& platform_;
  platform::InputQueues queues_;
  Surfaces surfaces_;
  int32_t dest_ = 0;
  std::string load_error_;
  std::unique_ptr<picture::PictureDecoding> decoding_;
  // The screen image the window shows and its change count then.
  int32_t shown_screen_ = 0;
  uint64_t shown_changes_ = 0;
  bool shown_ = false;
  platform::MouseMessage current_;
  Pacer pacer_;
};

}  // namespace display
