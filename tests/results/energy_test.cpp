// The RAPL energy reader on fixture trees written from the kernel's powercap
// documentation: an Intel desktop, an AMD desktop and a virtual machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "results/conditions/energy_counters.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Joins a fixture machine's name onto the machines folder under the FIXTURES macro's path.
fs::path machine(const std::string& name) { return fs::path(FIXTURES) / "machines" / name; }

// Each case traces energy_over_uj: 900 then 100 with a range of 1000 is 100 uJ to the top plus 100
// after, 200; a reading at the top itself, 1000 then 50, counts only the 50; 800, 200, 900, 100
// holds two wraps and gives 400 + 700 + 200; no reading or one reading gives 0.
TEST(Energy, EachWrapAddsTheRange) {
  struct Case {
    const char* name;
    std::vector<uint64_t> readings;
    uint64_t range, energy;
  };
  const Case cases[] = {
      {"no reading", {}, 1000, 0},
      {"one reading", {500}, 1000, 0},
      {"steady", {100, 300, 600}, 1000, 500},
      {"standing still", {700, 700}, 1000, 0},
      {"a wrap", {900, 100}, 1000, 200},
      {"a wrap to zero", {900, 0}, 1000, 100},
      {"from the top", {1000, 50}, 1000, 50},
      {"two wraps, each between two readings", {800, 200, 900, 100}, 1000, 400 + 700 + 200},
      {"a 2^32 uJ counter", {4294967000, 1000}, 4294967295, 1295},
      {"the 262 kJ range of recent parts", {262143328000, 500}, 262143328850, 1350},
  };
  for (const Case& c : cases) EXPECT_EQ(energy_over_uj(c.readings, c.range), c.energy) << c.name;
}

// Each machine is begun at 10 and ended at 12, so any energy it reports covers 2 seconds; the
// virtual machine has no counters and gives no result at all.
TEST(Energy, ZonesOfEachMachine) {
  struct Case {
    const char* machine;
    bool counters;
    std::vector<std::string> zones;  // "package/name" as the record lists them
    bool psys;
  };
  const Case cases[] = {
      {"intel-desktop", true, {"/package-0", "package-0/core", "package-0/uncore", "package-0/dram"}, true},
      {"amd-desktop", true, {"/package-0", "package-0/core"}, false},
      {"virtual-machine", false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    EnergyCounters counters(machine(c.machine));
    counters.begin(10);
    counters.end(12);
    const std::optional<RunEnergy> energy = counters.result();
    ASSERT_EQ(energy.has_value(), c.counters);
    if (!energy) continue;
    EXPECT_FALSE(energy->root_only);
    std::vector<std::string> zones;
    // A top-level zone has an empty package, so it shows as "/package-0".
    for (const ZoneEnergy& zone : energy->zones) zones.push_back(zone.package + "/" + zone.name);
    EXPECT_EQ(zones, c.zones) << "intel-rapl-mmio repeats the package and is left out";
    EXPECT_EQ(energy->psys_joules.has_value(), c.psys);
    EXPECT_DOUBLE_EQ(energy->seconds, 2);
  }
}

// The counters read at the timed work's boundaries and between them, on a
// copy whose counters move as a test writes them.
TEST(Energy, CountsTheTimedWorkOnlyThroughAWrap) {
  support::ScratchFolder scratch;
  const fs::path root = scratch.path + "/root";
  fs::copy(machine("intel-desktop"), root, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  const fs::path zones = root / "sys/class/powercap";
  const auto set = [&](const char* zone, uint64_t uj) {
    support::write_file((zones / zone / "energy_uj").string(), std::to_string(uj) + "\n");
  };
  // The same top value as the last wrap case, used here to place a reading 5 J below it.
  const uint64_t range = 262143328850;
  EnergyCounters counters(root);
  set("intel-rapl:0", 100000000);  // the warm-up's 100 J before the timed work: not counted
  counters.begin(1);
  set("intel-rapl:0", range - 5000000);
  set("intel-rapl:0:0", 41006711362 + 20000000);
  set("intel-rapl:1", 151204331206 + 90000000);
  set("intel-rapl-mmio:0", 999);
  // This poll reads intel-rapl:0 just below the top, so the drop to 25 J at end counts as one wrap
  // of 5 J plus 25 J.
  counters.poll();
  set("intel-rapl:0", 25000000);  // wrapped: 5 J to the top, 25 J after it
  counters.end(3);
  set("intel-rapl:0", 80000000);  // after the timed work: not counted
  const std::optional<RunEnergy> energy = counters.result();
  ASSERT_TRUE(energy);
  ASSERT_EQ(energy->zones.size(), 4u);
  // From the 100 J at begin up to range - 5 J, then 5 J to the top and 25 J after it; the 80 J
  // written after end is not counted.
  EXPECT_DOUBLE_EQ(energy->zones[0].joules, 1e-6 * static_cast<double>(range - 5000000 - 100000000) + 30);
  EXPECT_DOUBLE_EQ(energy->zones[1].joules, 20);
  // The third zone was never written, so its counter did not move.
  EXPECT_DOUBLE_EQ(energy->zones[2].joules, 0);
  // intel-rapl:1 rose by 90000000 uJ and is reported as psys, not as a zone.
  EXPECT_DOUBLE_EQ(*energy->psys_joules, 90);
  EXPECT_DOUBLE_EQ(energy->package_joules(), energy->zones[0].joules) << "psys and subdomains are not added";
  // 2 seconds between begin(1) and end(3).
  EXPECT_DOUBLE_EQ(*energy->mean_watts(), energy->zones[0].joules / 2);
  EXPECT_DOUBLE_EQ(*work_per_joule(energy->zones[0].joules * 7, energy), 7);
}

// work_per_joule gives nothing without energy, for counters readable by root only, and for a
// package that took 0 J.
TEST(Energy, WorkPerJouleNeedsEnergy) {
  RunEnergy root_only;
  root_only.root_only = true;
  EXPECT_FALSE(work_per_joule(100, std::nullopt));
  EXPECT_FALSE(work_per_joule(100, root_only));
  EXPECT_FALSE(work_per_joule(100, RunEnergy{false, {{"intel-rapl:0", "package-0", "", 0}}, std::nullopt, 1}));
}

}  // namespace
