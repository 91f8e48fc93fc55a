// A measurement's conditions over a machine tree: what a benchmark program
// records of its energy, printed, for the test that runs it as a user.
//   energy_probe ROOT
#include <cstdio>

#include "results/conditions/conditions_sampler.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  ConditionsSampler sampler(argv[1], {0});
  sampler.timed_work_begins();
  sampler.timed_work_ends();
  const RunConditions conditions = sampler.finish();
  if (!conditions.energy) std::printf("energy: none\n");
  else if (conditions.energy->root_only) std::printf("energy: %s\n", energy_root_only_text);
  else std::printf("energy: %zu zones\n", conditions.energy->zones.size());
  std::printf("the run went on: %llu samples\n", static_cast<unsigned long long>(conditions.sampler.samples));
  return 0;
}
