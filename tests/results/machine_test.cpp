#include <gtest/gtest.h>

#include <string>

#include "results/record/machine.h"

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

}  // namespace
