#pragma once
#include "pidigits/spigot_passes.h"

// An engine of the build held to eight vector registers, as the 32-bit build
// has them: by name as pass_engine takes it, with the passes in flight that
// build runs (0) or 8, 16, 32 or 64 of them; nullptr when this processor
// cannot run it. It comes from a shared library whose engine symbols stay
// hidden, so they cannot stand in for the normal build's, nor these for them.
extern "C" PassBatchFn eight_register_engine(const char* name, int passes_in_flight);
