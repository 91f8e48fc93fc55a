#pragma once
#include <cstdint>

#include "frontend/display/display.h"
#include "frontend/state/state.h"

namespace viewer {

// The lens's geometry for a side of SIZE screen pixels at factor FACTOR: HALF
// is half the side, REACH how many picture pixels the lens shows on each side
// of the pointer (HALF / FACTOR in single precision, halves to even).
struct LensGeometry {
  int16_t HALF;
  int16_t REACH;
};
LensGeometry lens_geometry(int16_t SIZE, int16_t FACTOR);

// Builds the magnifier's mask MSK, MAGSIZ square: magenta around a black disc
// of radius CN touching the left and top edges, with a dark ring on its rim.
// Sets S, CN, FRAMEOFCIRCLE, RET and MSK; leaves the screen image as the
// destination.
void build_mask(display::Display& d, state::State& s);

// Where a lens of SIZE pixels at factor FACTOR goes for the pointer of the
// current mouse message: the square of PICTURE it shows (from SX1 and SY1 on,
// corners inclusive) and its top-left corner on the screen image.
struct LensPlacement {
  raster::Rect square;
  int x, y;
};
LensPlacement lens_placement(display::Display& d, const state::State& s, int16_t FACTOR, int32_t PICTURE, int16_t SIZE,
                             float SCALE);

// Draws one circular lens at the pointer of the current mouse message onto the
// screen image: the picture around the pointer (reading SX1 and SY1) magnified
// FACTOR times into SIZE x SIZE pixels, cut out by MASK scaled to SIZE. Makes
// the mask's black see-through. Leaves the screen image as the destination.
void MAGNIFY(display::Display& d, const state::State& s, int16_t FACTOR, int32_t PICTURE, int16_t SIZE,
             float SCALE, int32_t MASK);

// Fills the circle of radius |R| around (CX, CY) on the destination in colour C,
// one horizontal span per row, so each row is covered exactly once.
void FCIRC(display::Display& d, int16_t CX, int16_t CY, int16_t R, uint32_t C);

// V mapped linearly from LOW1..HIGH1 onto LOW2..HIGH2; HIGH1 must differ from LOW1.
float MAP(float V, float LOW1, float HIGH1, float LOW2, float HIGH2);

}  // namespace viewer
