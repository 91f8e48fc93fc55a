#pragma once

// Glenwarp.elf --per-core: the factorization on one processor at a time,
// `seconds_each` on each in samples of `sample_seconds` after one to warm
// up, pinned in turn to every processor the machine has
// online and this process may use; the others are reported as not measured.
// Prints a line per processor, the highest and lowest, and the last line the
// front end's cut rule reads, and records the run. Returns the exit status.
int run_per_core(double seconds_each, double sample_seconds);
