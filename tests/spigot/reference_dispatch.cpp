#include "spigot_passes.h"

// Stands in for the dispatcher so that a program runs the plain loop.
PassBatchFn best_passes() { return reference_passes; }
