#include "pidigits/spigot_passes.h"

// Stands in for the dispatcher so that a program runs the plain loop alone:
// the reference that the fast engines are checked and measured against.
PassBatchFn best_passes() { return reference_passes; }
const char* best_engine_name() { return "reference"; }
