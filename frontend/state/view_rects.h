#pragma once
#include "frontend/raster/image.h"
#include "frontend/state/state.h"

namespace state {

// The canvas rectangle that receives the picture, and the canvas-sized part of
// the picture it shows, from (SX1, SY1) on. The sums are formed in single
// precision before they become pixel positions.
inline raster::Rect canvas_rect(const State& s) {
  return {to_int(s.DX1), to_int(s.DY1), to_int(s.TRG_HORIZONTALENDPOS), to_int(s.TRG_VERTICALENDPOS)};
}

inline raster::Rect shown_picture_rect(const State& s) {
  return {to_int(s.SX1), to_int(s.SY1), to_int(s.SX1 + s.TRG_HORIZONTALENDPOS),
          to_int(s.SY1 + s.TRG_VERTICALENDPOS)};
}

}  // namespace state
