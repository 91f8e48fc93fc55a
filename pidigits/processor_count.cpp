/*
 * Counts the set bits of this process's affinity mask, with the platform's own call on Windows and
 * elsewhere.
 */
#include "pidigits/processor_count.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

int processors_available() {
#ifdef _WIN32
  DWORD_PTR process_mask = 0;
  DWORD_PTR system_mask = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask)) return 1;
  const int count = __builtin_popcountll(process_mask);
#else
  cpu_set_t mask;
  if (sched_getaffinity(0, sizeof mask, &mask) != 0) return 1;
  const int count = CPU_COUNT(&mask);
#endif
  // An empty mask still gives 1, as a failed query does.
  return count > 0 ? count : 1;
}
