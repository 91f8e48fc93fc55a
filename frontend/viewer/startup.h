#pragma once
#include "frontend/display/display.h"
#include "frontend/state/state.h"
#include "frontend/viewer/picture_choice.h"

namespace viewer {

// The head of the main program: takes the mode and the picture from the
// choice main made, sets the title and the settings, grows the window to its
// final size, builds the magnifier's mask, shows the first view and, in
// benchmark mode, loads the report font. A picture that does not load ends
// the program with status 1 after reporting the failure (one line on
// standard error). The picture decodes on a thread of its own while the
// window grows, joined where the loaded picture is first needed: in
// picture-viewer mode the decoding of the chosen picture that the caller
// started on d (main starts it before the window opens), or one started here
// when there is none; in benchmark mode the default picture's, from here.
void start_up(display::Display& d, state::State& s, const PictureChoice& choice);

// What start-up hands to the viewer loop, around a picture and a canvas that
// the caller has made (the canvas being the screen image, at its final size):
// the settings of the mode, the magnifier's mask, the view's rectangles with
// the first view copied onto the canvas, the pointer and the idle clock, by
// the same steps start_up takes. Tests and benchmarks start the loop from it.
// picture_offset is the default picture's first row to show (FOXGIRLVEROFF),
// which only benchmark mode (benchmark_mode 1) uses.
state::State loop_start_state(display::Display& d, int32_t picture, int32_t canvas, float benchmark_mode,
                       float picture_offset);

}  // namespace viewer
