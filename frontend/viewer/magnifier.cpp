#include "frontend/viewer/magnifier.h"

#include <cstdlib>

namespace viewer {
namespace {

constexpr uint32_t magenta = 0xFFFF00FF;
constexpr uint32_t opaque_black = 0xFF000000;
constexpr uint32_t ring_colour = 0xFF111111;
constexpr int32_t screen_image = 0;

}  // namespace

LensGeometry lens_geometry(int16_t SIZE, int16_t FACTOR) {
  int16_t half = int16_t(SIZE >> 1);
  float reach = float(half) / float(FACTOR);
  return {half, int16_t(state::to_int(reach))};
}

void build_mask(display::Display& d, state::State& s) {
  s.S = s.MAGSIZ;
  s.CN = int16_t((s.S >> 1) - 1);
  if (s.MSK <= -2) d.free_image(s.MSK);

  // The ring is drawn on a see-through image of its own so that copying it
  // over the mask replaces only the ring's pixels.
  s.FRAMEOFCIRCLE = 1;
  s.RET = d.create_image(s.S, s.S);
  d.select_destination(s.RET);
  d.clear();
  d.make_transparent(opaque_black, s.RET);
  d.circle(s.CN, s.CN, s.CN, ring_colour);

  s.MSK = d.create_image(s.S, s.S);
  d.select_destination(s.MSK);
  d.set_background(magenta);
  d.clear();
  FCIRC(d, s.CN, s.CN, s.CN, opaque_black);

  if (s.RET <= -2) {
    d.copy(s.RET, std::nullopt, s.MSK, std::nullopt);
    d.free_image(s.RET);
  }
  d.select_destination(screen_image);
}

LensPlacement lens_placement(display::Display& d, const state::State& s, int16_t FACTOR, int32_t PICTURE, int16_t SIZE,
                             float SCALE) {
  const LensGeometry g = lens_geometry(SIZE, FACTOR);
  const float picture_w = float(d.width(PICTURE));
  const float picture_h = float(d.height(PICTURE));
  const float mouse_x = float(d.mouse_x());
  const float mouse_y = float(d.mouse_y());
  const int16_t PX = int16_t(state::to_int(MAP(mouse_x, 0, SCALE * picture_w, 0, picture_w - 1)));
  const int16_t PY = int16_t(state::to_int(MAP(mouse_y, 0, SCALE * picture_h, 0, picture_h - 1)));
  return {{state::to_int(s.SX1 + float(PX - g.REACH)), state::to_int(s.SY1 + float(PY - g.REACH)),
           state::to_int(s.SX1 + float(PX + g.REACH)), state::to_int(s.SY1 + float(PY + g.REACH))},
          state::to_int(mouse_x - float(g.HALF) - 1),
          state::to_int(mouse_y - float(g.HALF) - 1)};
}

void MAGNIFY(display::Display& d, const state::State& s, int16_t FACTOR, int32_t PICTURE, int16_t SIZE,
             float SCALE, int32_t MASK) {
  const LensPlacement at = lens_placement(d, s, FACTOR, PICTURE, SIZE, SCALE);
  // The first lens makes the mask's disc see-through; later ones find nothing to do.
  d.make_transparent(opaque_black, MASK);
  // The picture square and the mask go into a SIZE x SIZE lens, magenta turns
  // see-through and the lens lands on the screen image: all in one pass over
  // the screen image, without the lens image itself.
  d.draw_lens(PICTURE, at.square, MASK, SIZE, magenta, screen_image, at.x, at.y);
  d.select_destination(screen_image);
}

void FCIRC(display::Display& d, int16_t CX, int16_t CY, int16_t R, uint32_t C) {
  int16_t radius = int16_t(std::abs(R));
  int16_t error = int16_t(-radius);
  int16_t x = radius;
  int16_t y = 0;
  if (radius == 0) {
    d.pixel(CX, CY, C);
    return;
  }
  d.span(CX - x, CX + x, CY, C);
  while (x > y) {
    error = int16_t(error + 2 * y + 1);
    if (error >= 0) {
      if (x != y + 1) {
        d.span(CX - y, CX + y, CY - x, C);
        d.span(CX - y, CX + y, CY + x, C);
      }
      x = int16_t(x - 1);
      error = int16_t(error - 2 * x);
    }
    y = int16_t(y + 1);
    d.span(CX - x, CX + x, CY - y, C);
    d.span(CX - x, CX + x, CY + y, C);
  }
}

float MAP(float V, float LOW1, float HIGH1, float LOW2, float HIGH2) {
  float quotient = (V - LOW1) / (HIGH1 - LOW1);
  float product = quotient * (HIGH2 - LOW2);
  return LOW2 + product;
}

}  // namespace viewer
