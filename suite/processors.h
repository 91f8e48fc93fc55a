#pragma once
#include <string>
#include <vector>

// The processors this process may run on (its affinity set, which is every
// online processor unless the caller was started under a restriction), in
// ascending order. Never empty: falls back to {0} if the set cannot be read.
std::vector<int> usable_processors();

// Pins the calling thread to one processor; false when the system refuses.
bool pin_to_processor(int processor);

// "0-1" for {0, 1}, "0,2,4" for {0, 2, 4}: the kernel's own list form.
std::string processor_list_text(const std::vector<int>& processors);
