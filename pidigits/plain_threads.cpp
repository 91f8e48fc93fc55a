#include "pidigits/engine.h"

// Stands in for the pipeline in the program on the plain loop, which is the
// single-thread reference: every pass runs on this thread whatever was asked.
void ostravel::InFunctionOnThreads(int) { InFunction(); }
