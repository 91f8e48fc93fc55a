#include "spigot_passes.h"

PassBatchFn best_passes() { return reference_passes; }
