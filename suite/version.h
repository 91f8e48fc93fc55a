#pragma once

// What every program of the suite says of itself in its --version line:
// "Glenwarp.elf (Quorvist benchmark suite) 1.0.0". A header of constants
// alone, so that Ostravel, which allocates nothing and builds for 32-bit
// Windows too, can print it with printf.
constexpr char suite_name[] = "Quorvist benchmark suite";
constexpr char suite_version[] = QUORVIST_VERSION;
