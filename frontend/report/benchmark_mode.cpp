#include "benchmark_mode.h"

void run_benchmark_mode(display::Display&, State&) {}
