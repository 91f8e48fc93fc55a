/*
 * Reads and sets processor affinity through the Linux CPU-set calls, and prints processor lists in
 * the kernel's range form.
 */
#include "suite/processors.h"

#include <pthread.h>
#include <sched.h>

std::vector<int> usable_processors() {
  std::vector<int> processors;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    // Every index up to CPU_SETSIZE is scanned in order, so the list comes out ascending without
    // sorting.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &set)) processors.push_back(cpu);
  }
  if (processors.empty()) processors.push_back(0);
  return processors;
}

bool pin_to_processor(int processor) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(processor, &set);
  return pthread_setaffinity_np(pthread_self(), sizeof(set), &set) == 0;
}

std::string processor_list_text(const std::vector<int>& processors) {
  std::string text;
  for (size_t i = 0; i < processors.size();) {
    size_t j = i;
    while (j + 1 < processors.size() && processors[j + 1] == processors[j] + 1) ++j;
    text += (text.empty() ? "" : ",") + std::to_string(processors[i]);
    if (j > i) text += "-" + std::to_string(processors[j]);
    i = j + 1;
  }
  return text;
}
