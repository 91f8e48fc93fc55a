#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include <string>

#include "results/record/machine.h"
#include "results/history/history.h"
#include "results/history/comparison.h"
#include "results/record/machine_id.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(Machine, ReadsTheProcTexts) {
  struct Case {
    const char* name;
    std::string cpuinfo, meminfo;
    std::string model;
    int processors;
    uint64_t memory_bytes;
  };
  const Case cases[] = {
      {"two processors",
       "processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD Ryzen 7 5800X 8-Core Processor\n\n"
       "processor\t: 1\nmodel name\t: AMD Ryzen 7 5800X 8-Core Processor\n",
       "MemTotal:       32768000 kB\nMemFree:         1000 kB\n", "AMD Ryzen 7 5800X 8-Core Processor", 2,
       32768000ull * 1024},
      {"padded model name",
       "processor\t: 0\nmodel name\t: Intel(R) Core(TM) i7 CPU         920  @ 2.67GHz   \n",
       "MemFree: 1 kB\nMemTotal: 4 kB\n", "Intel(R) Core(TM) i7 CPU 920 @ 2.67GHz", 1, 4096},
      // Keys that only start like the wanted ones do not count.
      {"similar keys", "processors\t: 9\nmodel name x\t: no\nprocessor : 0\n", "MemTotalX: 5 kB\n", "", 1, 0},
      {"nothing", "", "", "", 0, 0},
      {"memory not in kB", "", "MemTotal: 5 MB\n", "", 0, 0},
      {"memory not a number", "", "MemTotal: lots kB\n", "", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(processor_model(c.cpuinfo), c.model) << c.name;
    EXPECT_EQ(processor_count(c.cpuinfo), c.processors) << c.name;
    EXPECT_EQ(memory_total_bytes(c.meminfo), c.memory_bytes) << c.name;
  }
}

TEST(Machine, ThisMachineIsDescribed) {
  const Machine machine = this_machine();
  EXPECT_FALSE(machine.processor.empty());
  EXPECT_GT(machine.processors, 0);
  EXPECT_GT(machine.memory_bytes, 0u);
  EXPECT_FALSE(machine.kernel.empty());
}

TEST(MachineId, AHashOfTheMachineIdOnlyWhereThereIsOne) {
  struct Case {
    const char* name;
    const char* etc;   // etc/machine-id, nullptr for none
    const char* dbus;  // var/lib/dbus/machine-id, nullptr for none
    bool has_id;
  };
  const Case cases[] = {
      {"systemd's file", "4c4c4544004e3610804ab7c04f4e3732\n", nullptr, true},
      {"only D-Bus's file", nullptr, "4c4c4544004e3610804ab7c04f4e3732\n", true},
      {"neither", nullptr, nullptr, false},
      {"empty, as in an image before its first boot", "", nullptr, false},
      {"not yet written during the first boot", "uninitialized\n", nullptr, false},
      {"too short", "4c4c4544004e3610\n", nullptr, false},
  };
  std::string first_hash;
  for (const Case& c : cases) {
    support::ScratchFolder root;
    if (c.etc != nullptr) support::write_file(root.folder("etc") + "/machine-id", c.etc);
    if (c.dbus != nullptr) support::write_file(root.folder("var/lib/dbus") + "/machine-id", c.dbus);
    const std::string id = machine_id(root.path);
    EXPECT_EQ(!id.empty(), c.has_id) << c.name;
    if (!c.has_id) continue;
    EXPECT_EQ(id.size(), 16u) << c.name;
    EXPECT_EQ(id.find("4c4c4544"), std::string::npos) << c.name << ": the id itself leaks";
    if (first_hash.empty()) first_hash = id;
    EXPECT_EQ(id, first_hash) << c.name << ": the same id, the same hash";
  }
  EXPECT_NE(machine_id_hash("4c4c4544004e3610804ab7c04f4e3733"), first_hash);
}

// Records from before the id was recorded belong with the same machine's
// later ones, when one file holds both.
TEST(MachineId, OlderRecordsOfAFileJoinTheirMachine) {
  const char* const line =
      R"({"time":"2025-01-0%dT10:00:00Z","program":"Glenwarp.elf","figure":%d,"unit":"FPS","machine":{"host":"vm","processor":"P","processors":2%s}})";
  const auto record = [&](int day, const char* id) {
    char text[512];
    std::snprintf(text, sizeof text, line, day, day, id);
    return std::string(text) + "\n";
  };
  std::istringstream one_machine(record(1, "") + record(2, R"(,"id":"aaaa")"));
  const History joined = read_history(one_machine);
  ASSERT_EQ(joined.records.size(), 2u);
  EXPECT_EQ(machine_of(joined.records[0]), machine_of(joined.records[1]));
  EXPECT_NE(compare_runs(by_time(joined))[1].latest, nullptr);

  // Two machines alike but for their ids: the older record belongs to neither.
  std::istringstream two_machines(record(1, "") + record(2, R"(,"id":"aaaa")") + record(3, R"(,"id":"bbbb")"));
  const History apart = read_history(two_machines);
  ASSERT_EQ(apart.records.size(), 3u);
  EXPECT_NE(machine_of(apart.records[0]), machine_of(apart.records[1]));
  EXPECT_NE(machine_of(apart.records[0]), machine_of(apart.records[2]));
  EXPECT_NE(machine_of(apart.records[1]), machine_of(apart.records[2]));
}

}  // namespace
