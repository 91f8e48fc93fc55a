#pragma once
#include "display/display.h"
#include "state.h"

// The head of the main program: chooses the mode and the picture, sets the
// title and the settings, grows the window to its final size, builds the
// magnifier's mask, shows the first view and, in benchmark mode, loads the
// report font. A picture that does not load ends the program with status 1
// after reporting the failure (one line on standard error).
void start_up(display::Display& d, State& s);
