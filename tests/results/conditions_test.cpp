// The readers of a measurement's conditions on fixture trees laid out as real
// machines show /proc and /sys (see each tree's README).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "results/conditions/condition_flags.h"
#include "results/conditions/conditions_sampler.h"
#include "results/conditions/kernel_files.h"
#include "results/conditions/run_sample.h"
#include "results/conditions/start_conditions.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::optional<std::vector<std::string>>;

// Each machine is a fixture tree under FIXTURES/machines, laid out the way that machine shows
// /proc and /sys.
fs::path machine(const std::string& name) { return fs::path(FIXTURES) / "machines" / name; }

// Each case lists what read_start_conditions must find for the given processors, with std::nullopt
// where the tree provides no such value. The hybrid tree appears twice because core_types names
// only the types of the processors measured.
TEST(Conditions, StartOfEachMachine) {
  struct Case {
    const char* machine;
    std::vector<int> processors;
    Texts governors, preferences;
    std::optional<bool> smt;
    std::optional<std::string> power;
    bool virtual_machine;
    std::optional<std::string> dmi, microcode;
    Texts core_types;
    std::optional<std::string> kernel;
  };
  const Case cases[] = {
      {"intel-desktop", {0, 1, 2, 3}, Texts{{"powersave"}}, Texts{{"balance_performance"}}, true, std::nullopt,
       false, "Dell Inc. OptiPlex 7080", "0xf8", std::nullopt, "6.1.0-18-amd64"},
      {"amd-desktop", {0, 1, 2, 3}, Texts{{"performance"}}, std::nullopt, true, std::nullopt, false,
       "Micro-Star International Co., Ltd. MS-7C02", "0xa201016", std::nullopt, "6.6.0-9-amd64"},
      {"laptop-on-battery", {0, 1}, Texts{{"powersave"}}, Texts{{"balance_power"}}, true, "battery", false,
       "LENOVO 20XW0055GE", "0xb4", std::nullopt, "6.1.0-18-amd64"},
      {"hybrid", {0, 1, 2, 3}, Texts{{"performance"}}, Texts{{"performance"}}, true, std::nullopt, false,
       std::nullopt, "0x2c", Texts{{"atom", "core"}}, "6.6.0-9-amd64"},
      // Measuring on the P-cores alone names one type only.
      {"hybrid", {0, 1}, Texts{{"performance"}}, Texts{{"performance"}}, true, std::nullopt, false, std::nullopt,
       "0x2c", Texts{{"core"}}, "6.6.0-9-amd64"},
      {"virtual-machine", {0, 1}, std::nullopt, std::nullopt, false, std::nullopt, true, std::nullopt, std::nullopt,
       std::nullopt, "6.18.44-fc-v1607"},
  };
  for (const Case& c : cases) {
    // The processor count in the trace tells the two hybrid cases apart.
    SCOPED_TRACE(std::string(c.machine) + " on " + std::to_string(c.processors.size()) + " processors");
    const StartConditions start = read_start_conditions(machine(c.machine), c.processors);
    EXPECT_EQ(start.processors, c.processors);
    EXPECT_EQ(start.governors, c.governors);
    EXPECT_EQ(start.energy_preferences, c.preferences);
    EXPECT_EQ(start.smt, c.smt);
    EXPECT_EQ(start.power, c.power);
    EXPECT_EQ(start.virtual_machine, c.virtual_machine);
    EXPECT_EQ(start.dmi_product, c.dmi);
    EXPECT_EQ(start.microcode, c.microcode);
    EXPECT_EQ(start.core_types, c.core_types);
    EXPECT_EQ(start.kernel, c.kernel);
  }
}

// Policy 2's governor is changed so that the four processors no longer agree. Reading all of them
// names each governor once. Reading processor 2 alone names only its own.
TEST(Conditions, MixedGovernorsAreEachNamedOnce) {
  support::ScratchFolder scratch;
  const fs::path root = scratch.path;
  // copy_symlinks copies links as links rather than the files they point to, so the tree keeps its
  // /sys layout.
  fs::copy(machine("intel-desktop"), root, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  support::write_file((root / "sys/devices/system/cpu/cpufreq/policy2/scaling_governor").string(), "performance\n");
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(read_start_conditions(root, {0, 1, 2, 3}).governors, (Texts{{"performance", "powersave"}}));
  EXPECT_EQ(read_start_conditions(root, {2}).governors, (Texts{{"performance"}}));
}

// Frequencies are listed one per processor in MHz, and hottest_c is the chosen sensor in °C.
// throttle_count adds over the given processors: on the laptop tree, processors 0 and 1 give 19
// and processor 1 alone gives 9.
TEST(Conditions, OneSampleOfEachMachine) {
  struct Case {
    const char* machine;
    std::vector<int> processors;
    std::vector<double> frequencies_mhz;
    std::optional<double> hottest_c;
    std::optional<uint64_t> throttle_count;
  };
  // A tree with no throttle files gives no count rather than 0, and a tree with no frequency files
  // gives an empty list.
  const Case cases[] = {
      // coretemp's package sensor, not its cores' nor ACPI's zone, nor the
      // x86_pkg_temp zone that repeats the package's.
      {"intel-desktop", {0, 1, 2, 3}, {4000.123, 3900.456, 4012, 800}, 47, 0},
      // k10temp's Tctl, not the NVMe drive's sensor that reads hotter still.
      {"amd-desktop", {0, 1, 2, 3}, {3700, 3700, 2800, 4650}, 92.125, std::nullopt},
      {"laptop-on-battery", {0, 1}, {1200, 1100}, 61, 19},
      {"laptop-on-battery", {1}, {1100}, 61, 9},
      {"hybrid", {2, 3}, {3600, 3600}, 55, 0},
      {"virtual-machine", {0, 1}, {}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    RunSample sample;
    // take fills the sample from the files opened when the SampledFiles was built.
    SampledFiles(machine(c.machine), c.processors).take(sample);
    EXPECT_EQ(sample.frequencies_mhz, c.frequencies_mhz);
    EXPECT_EQ(sample.hottest_c, c.hottest_c);
    EXPECT_EQ(throttle_count(machine(c.machine), c.processors), c.throttle_count);
  }
}

// Without coretemp (a kernel built without it) the package zone stands in.
TEST(Conditions, ThePackageZoneWhereThereIsNoCoretemp) {
  support::ScratchFolder scratch;
  const fs::path root = scratch.path;
  fs::copy(machine("intel-desktop"), root, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  // Removing hwmon2 takes away the sensor that read 47, so the reading falls back to the package
  // zone's 48.
  fs::remove(root / "sys/class/hwmon/hwmon2");
  RunSample sample;
  SampledFiles(root, {0}).take(sample);
  EXPECT_EQ(sample.hottest_c, 48);
}

// A sampler's files are opened once and read again: each sample sees the
// value the file holds then.
TEST(Conditions, EachSampleReadsFreshValues) {
  support::ScratchFolder scratch;
  const fs::path root = scratch.path;
  fs::copy(machine("amd-desktop"), root, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  // take is called on a const object and still sees new values, since it reads the files again
  // each time.
  const SampledFiles files(root, {0});
  RunSample sample;
  files.take(sample);
  EXPECT_EQ(sample.frequencies_mhz, std::vector<double>{3700});
  // scaling_cur_freq holds kHz, so 550000 reads as 550 MHz.
  support::write_file((root / "sys/devices/system/cpu/cpufreq/policy0/scaling_cur_freq").string(), "550000\n");
  // temp1_input holds thousandths of a degree, so 101000 reads as 101 °C.
  support::write_file((root / "sys/devices/pci0000:00/0000:00:18.3/hwmon/hwmon1/temp1_input").string(), "101000\n");
  files.take(sample);
  EXPECT_EQ(sample.frequencies_mhz, std::vector<double>{550});
  EXPECT_EQ(sample.hottest_c, 101);
}

// An online adapter, whether mains or USB, gives "mains". An offline adapter, or a discharging
// battery with no adapter listed, gives "battery". No supplies, a battery reporting Unknown, or
// only a battery whose scope is Device gives no answer.
TEST(Conditions, PowerSource) {
  struct Supply {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;
  };
  struct Case {
    const char* name;
    std::vector<Supply> supplies;
    std::optional<std::string> power;
  };
  const Supply ac_online{"AC", {{"type", "Mains"}, {"online", "1"}}};
  const Supply ac_offline{"AC", {{"type", "Mains"}, {"online", "0"}}};
  const Supply usb_c_online{"ucsi-source-psy-USBC000:001", {{"type", "USB"}, {"online", "1"}}};
  const Supply charging{"BAT0", {{"type", "Battery"}, {"status", "Charging"}}};
  const Supply full{"BAT0", {{"type", "Battery"}, {"status", "Full"}}};
  const Supply discharging{"BAT1", {{"type", "Battery"}, {"status", "Discharging"}}};
  const Supply unknown{"BAT0", {{"type", "Battery"}, {"status", "Unknown"}}};
  const Supply mouse{"hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"status", "Discharging"}}};
  const Case cases[] = {
      {"no supplies (a desktop)", {}, std::nullopt},
      {"adapter online, charging", {ac_online, charging}, "mains"},
      {"USB-C adapter online", {usb_c_online, full}, "mains"},
      {"adapter offline", {ac_offline, full}, "battery"},
      {"discharging, no adapter listed", {discharging}, "battery"},
      {"a battery that says nothing, no adapter", {unknown}, std::nullopt},
      {"only a mouse's battery", {mouse}, std::nullopt},
      {"a desktop's adapter and a mouse", {ac_online, mouse}, "mains"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::ScratchFolder scratch;
    // Each attribute becomes its own file, ending in a newline, under that supply's folder.
    for (const Supply& supply : c.supplies)
      for (const auto& [file, value] : supply.files)
        support::write_file(scratch.folder(std::string("sys/class/power_supply/") + supply.name) + "/" + file,
                            std::string(value) + "\n");
    EXPECT_EQ(read_power_source(scratch.path), c.power);
  }
}

// busy adds user, nice, system, irq and softirq over the listed cpuN lines, and steal is kept
// apart. For cpu0 plus cpu1 that gives 300 + 3 + 30 + 0 + 3 = 336 with steal 6. The aggregate
// "cpu" line is not used.
TEST(Conditions, ProcessorTimesFromProcStat) {
  const std::string stat =
      "cpu  300 3 30 9000 9 0 3 6 0 0\n"
      "cpu0 100 1 10 3000 3 0 1 2 0 0\n"
      "cpu1 200 2 20 6000 6 0 2 4 0 0\n"
      "intr 1 2 3\n";
  // Kernels before 2.6.11 wrote no steal column.
  const std::string old_stat = "cpu  10 0 5 100 0 0 1\ncpu0 10 0 5 100 0 0 1\n";
  struct Case {
    const char* name;
    const std::string& text;
    std::vector<int> processors;
    std::optional<uint64_t> busy, steal;
  };
  // One processor without a line makes the whole result empty. A line too short for a steal column
  // gives a busy time without steal: 10 + 0 + 5 + 0 + 1 = 16.
  const Case cases[] = {
      {"both", stat, {0, 1}, 336, 6},
      {"one", stat, {1}, 224, 4},
      {"a processor without a line", stat, {7}, std::nullopt, std::nullopt},
      {"no steal column", old_stat, {0}, 16, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ProcessorTimes> times = processor_times(c.text, c.processors);
    EXPECT_EQ(times.has_value(), c.busy.has_value());
    if (!times) continue;
    EXPECT_EQ(times->busy, *c.busy);
    EXPECT_EQ(times->steal, c.steal);
  }
}

// Single numbers and ascending ranges are joined by commas. Any malformed item gives an empty list
// rather than a partial one: a reversed or open range, a letter, an empty item, or a number too
// large.
TEST(Conditions, ProcessorLists) {
  struct Case {
    const char* text;
    std::vector<int> processors;
  };
  const Case cases[] = {
      {"0", {0}},         {"0-3", {0, 1, 2, 3}}, {"0-1,8,10-11", {0, 1, 8, 10, 11}},
      {"", {}},           {"3-1", {}},           {"0-", {}},
      {"a", {}},          {"0,,1", {}},          {"99999999999", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_processor_list(c.text), c.processors) << c.text;
}

// The sampler sees what changed between its start and its finish: throttle
// counts gained and the processors' busy time beyond this process's own.
TEST(Conditions, SamplerCountsWhatChangedDuringTheRun) {
  struct Case {
    const char* name;
    uint64_t added_busy_ticks;
    uint64_t added_throttles;
    bool busy;
  };
  const Case cases[] = {
      {"quiet", 0, 0, false},
      {"others took 300 s of processor time", 30000, 0, true},
      {"throttled", 0, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::ScratchFolder scratch;
    const fs::path root = scratch.path;
    fs::copy(machine("laptop-on-battery"), root, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // Constructing the sampler records the start state. The files written next are what finish
    // compares against.
    ConditionsSampler sampler(root, {0, 1});
    // Only cpu0's first column changes. At 100 ticks a second, 30000 added ticks are the 300 s the
    // case name gives.
    support::write_file((root / "proc/stat").string(),
                        "cpu0 " + std::to_string(31234 + c.added_busy_ticks) + " 12 5432 412345 345 0 123 0 0 0\n" +
                            "cpu1 30123 11 5321 413456 321 0 111 0 0 0\n");
    support::write_file((root / "sys/devices/system/cpu/cpu1/thermal_throttle/core_throttle_count").string(),
                        std::to_string(2 + c.added_throttles) + "\n");
    // throttle_gained is the finish count less the start count, so it equals the throttles added
    // here.
    const RunConditions conditions = sampler.finish();
    EXPECT_EQ(conditions.throttle_gained, c.added_throttles);
    ASSERT_TRUE(conditions.others_cpu_seconds);
    // The 100 s threshold separates only this test's cases. The busy flag is checked on its own
    // below.
    EXPECT_EQ(*conditions.others_cpu_seconds > 100, c.busy);
    // The rewritten lines keep a steal column of 0.
    EXPECT_EQ(conditions.steal_seconds, 0.0);
    ASSERT_TRUE(conditions.frequency_mhz);
    // The laptop tree's two processors read 1200 and 1100 MHz, and nothing here changes them.
    EXPECT_EQ(conditions.frequency_mhz->min, 1100);
    EXPECT_EQ(conditions.frequency_mhz->max, 1200);
    EXPECT_EQ(conditions.hottest_start_c, 61);
    EXPECT_GE(conditions.sampler.samples, 2u);  // at the start and at the finish
    bool flagged_busy = false, flagged_throttled = false;
    for (const ConditionFlag& flag : condition_flags(conditions)) {
      flagged_busy = flagged_busy || flag.name == "busy";
      flagged_throttled = flagged_throttled || flag.name == "throttled";
    }
    EXPECT_EQ(flagged_busy, c.busy);
    EXPECT_EQ(flagged_throttled, c.added_throttles > 0);
  }
}

// The virtual-machine tree gives nothing to sample: no frequencies, temperatures or throttle
// counts.
TEST(Conditions, AVirtualMachineHasNothingToSample) {
  ConditionsSampler sampler(machine("virtual-machine"), {0, 1});
  const RunConditions conditions = sampler.finish();
  EXPECT_FALSE(conditions.frequency_mhz);
  EXPECT_FALSE(conditions.hottest_start_c);
  EXPECT_FALSE(conditions.hottest_max_c);
  EXPECT_FALSE(conditions.throttle_gained);
  EXPECT_EQ(conditions.others_cpu_seconds, 0.0);  // the fixture's /proc/stat does not move
  EXPECT_EQ(conditions.steal_seconds, 0.0);
}

// A quiet baseline of 4 s wall time with 0.1 s taken by others. Each case below changes one thing
// from it.
RunConditions conditions_of(const std::string& name, const std::vector<int>& processors) {
  RunConditions conditions;
  conditions.start = read_start_conditions(machine(name), processors);
  conditions.wall_seconds = 4;
  conditions.others_cpu_seconds = 0.1;
  return conditions;
}

// Names are compared as a vector, so condition_flags must list them in this order. The governor
// flag follows powersave but not performance. The hot threshold lies somewhere between 89.9 and
// 92.1 °C.
TEST(Conditions, FlagsHoldWhereTheConditionsCallForThem) {
  struct Case {
    const char* name;
    RunConditions conditions;
    std::vector<std::string> flags;
  };
  RunConditions intel = conditions_of("intel-desktop", {0, 1, 2, 3});
  RunConditions amd_hot = conditions_of("amd-desktop", {0, 1, 2, 3});
  amd_hot.hottest_max_c = 92.1;
  RunConditions amd_warm = amd_hot;
  amd_warm.hottest_max_c = 89.9;
  RunConditions amd_busy = amd_warm;
  // Four processors over 4 s give 16 s of processor time, and 2% of that is 0.32 s.
  amd_busy.others_cpu_seconds = 0.33;  // just over 2% of four processors' 4 s
  RunConditions amd_nearly_busy = amd_warm;
  // 0.31 s sits just under that 0.32 s.
  amd_nearly_busy.others_cpu_seconds = 0.31;
  // 0.11 of a processor beside a two-thread run: 5.5% of its time.
  RunConditions two_threads = conditions_of("hybrid", {0, 1});
  // Two processors over 4 s give 8 s, and 0.44 / 8 = 5.5%.
  two_threads.others_cpu_seconds = 0.44;
  RunConditions short_run = amd_warm;  // a tick per processor at each end is not a busy machine
  short_run.wall_seconds = 0.05;
  // 0.04 s against 4 × 0.05 = 0.2 s of processor time is 20%, yet no busy flag is expected.
  short_run.others_cpu_seconds = 0.04;
  RunConditions laptop = conditions_of("laptop-on-battery", {0, 1});
  laptop.throttle_gained = 3;
  RunConditions laptop_cool = laptop;
  laptop_cool.throttle_gained = 0;
  const Case cases[] = {
      {"Intel desktop on powersave", intel, {"governor"}},
      {"AMD at 92 C", amd_hot, {"hot"}},
      {"AMD just below hot", amd_warm, {}},
      {"AMD busy", amd_busy, {"busy"}},
      {"AMD nearly busy", amd_nearly_busy, {}},
      {"0.11 of a processor beside two threads", two_threads, {"busy"}},
      {"a short run's ticks", short_run, {}},
      {"laptop throttled on battery", laptop, {"throttled", "on battery", "governor"}},
      {"laptop without throttling", laptop_cool, {"on battery", "governor"}},
      {"hybrid on performance", conditions_of("hybrid", {0, 1, 2, 3}), {}},
      {"virtual machine", conditions_of("virtual-machine", {0, 1}), {"virtual machine"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> names;
    for (const ConditionFlag& flag : condition_flags(c.conditions)) {
      names.push_back(flag.name);
      // Every flag must carry a reason for the reader.
      EXPECT_FALSE(flag.reason.empty());
    }
    EXPECT_EQ(names, c.flags);
  }
}

}  // namespace
