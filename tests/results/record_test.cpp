#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "results/conditions/start_conditions.h"
#include "results/history/history.h"
#include "results/record/record.h"

namespace {

TEST(RecordTime, Iso8601Utc) {
  struct Case {
    const char* text;
    bool good;
    std::time_t at;
  };
  const Case cases[] = {
      {"1970-01-01T00:00:00Z", true, 0},
      {"2025-01-02T03:04:05Z", true, 1735787045},
      {"2024-02-29T23:59:59Z", true, 1709251199},
      {"2025-02-29T00:00:00Z", false, 0},  // not a leap year
      {"2025-13-01T00:00:00Z", false, 0},
      {"2025-01-02T03:04:60Z", false, 0},
      {"2025-01-02T03:04:05", false, 0},
      {"2025-01-02T03:04:05+00:00", false, 0},
      {"2025-01-02 03:04:05Z", false, 0},
      {"2025-1-2T3:4:5Z", false, 0},
      {"2025-01-02T03:04:05Z ", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    std::time_t at = -1;
    EXPECT_EQ(parse_iso8601_utc(c.text, at), c.good) << c.text;
    if (!c.good) continue;
    EXPECT_EQ(at, c.at) << c.text;
    EXPECT_EQ(iso8601_utc(at), c.text);
  }
}

Machine fixture_machine() {
  Machine machine;
  machine.host = "bench-box";
  machine.processor = "Fakon Core i7-1165G7 @ 2.80GHz";
  machine.processors = 8;
  machine.memory_bytes = 16ull << 30;
  machine.kernel = "6.1.0-18-amd64";
  return machine;
}

// What a program records comes back whole through the reader.
TEST(Record, RoundTripThroughTheReader) {
  struct Case {
    const char* name;
    Measurement measurement;
  };
  Measurement bandwidth;
  bandwidth.program = "Femsorid.elf";
  bandwidth.measured = {{"copy", "YMM"}, {"threads", 8}, {"figure", "best"}};
  bandwidth.figure = 21530.44;
  bandwidth.unit = "MB/s";
  bandwidth.spread = Spread{21530.44, 21000.06, 20950.5, 0.20833333};
  bandwidth.noisy = true;
  Measurement pi;
  pi.program = "Ostravel";
  pi.measured = {{"digits", 1000000}, {"seconds", 355.2}, {"complete", false}};
  pi.figure = 2817;
  pi.unit = "DPS";
  const Case cases[] = {{"with a spread", bandwidth}, {"without", pi}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = record_line(c.measurement, fixture_machine(), RunConditions(), 1735787045, "1.2.3");
    EXPECT_EQ(line.find('\n'), std::string::npos);
    std::istringstream in(line + "\n");
    const History history = read_history(in);
    EXPECT_EQ(history.corrupt_lines, 0u);
    ASSERT_EQ(history.records.size(), 1u) << line;
    const Record& r = history.records[0];
    EXPECT_EQ(r.json.dump(), line);
    EXPECT_EQ(r.time, 1735787045);
    EXPECT_EQ(r.program, c.measurement.program);
    EXPECT_EQ(r.version, "1.2.3");
    EXPECT_EQ(r.measured, c.measurement.measured);
    EXPECT_DOUBLE_EQ(r.figure, std::nearbyint(c.measurement.figure * 10) / 10);
    EXPECT_EQ(r.unit, c.measurement.unit);
    EXPECT_EQ(r.spread.has_value(), c.measurement.spread.has_value());
    if (c.measurement.spread) {
      EXPECT_DOUBLE_EQ(*r.best, 21530.4);
      EXPECT_DOUBLE_EQ(*r.median, 21000.1);
      EXPECT_DOUBLE_EQ(*r.mean, 20950.5);
      EXPECT_DOUBLE_EQ(*r.spread, 0.2083);
    }
    EXPECT_EQ(r.noisy, c.measurement.noisy);
    EXPECT_EQ(r.machine.host, "bench-box");
    EXPECT_EQ(r.machine.processor, "Fakon Core i7-1165G7 @ 2.80GHz");
    EXPECT_EQ(r.machine.processors, 8);
    EXPECT_EQ(r.machine.memory_bytes, 16ull << 30);
    EXPECT_EQ(r.machine.kernel, "6.1.0-18-amd64");
  }
}

TEST(Record, TextsThatAreNotUtf8StillMakeARecord) {
  Machine machine = fixture_machine();
  machine.processor = "Fakon \xff\xfe Core";
  Measurement m;
  m.program = "Glenwarp.elf";
  m.figure = 12345;
  m.unit = "FPS";
  std::istringstream in(record_line(m, machine, RunConditions(), 0, "1") + "\n");
  const History history = read_history(in);
  ASSERT_EQ(history.records.size(), 1u);
  EXPECT_EQ(history.records[0].machine.processor, "Fakon \xef\xbf\xbd\xef\xbf\xbd Core");
}

// What a virtual machine lacks is recorded as null, and the record says that
// the host's load is unseen.
TEST(Record, AVirtualMachinesConditionsSayWhatIsMissing) {
  RunConditions conditions;
  conditions.start = read_start_conditions(std::string(FIXTURES) + "/machines/virtual-machine", {0, 1});
  conditions.wall_seconds = 4.0004;
  conditions.own_cpu_seconds = 7.9;
  conditions.others_cpu_seconds = 0.25;
  conditions.steal_seconds = 0;
  Measurement m;
  m.program = "Glenwarp.elf";
  m.unit = "FPS";
  m.samples = {12000.04, 11900};
  m.code_path = "rho";
  const nlohmann::ordered_json record =
      nlohmann::ordered_json::parse(record_line(m, fixture_machine(), conditions, 0, "1"));
  const nlohmann::ordered_json& c = record["conditions"];
  for (const char* missing : {"governors", "energy_performance_preferences", "power", "dmi_product", "microcode",
                              "core_types", "frequency_mhz", "hottest_c", "throttle_gained"})
    EXPECT_TRUE(c.at(missing).is_null()) << missing;
  EXPECT_EQ(c["virtual_machine"], true);
  EXPECT_EQ(c["host_load"], "unseen");
  EXPECT_EQ(c["smt"], false);
  EXPECT_EQ(c["kernel"], "6.18.44-fc-v1607");
  EXPECT_EQ(c["code_path"], "rho");
  EXPECT_EQ(c["wall_seconds"], 4.0);
  EXPECT_EQ(c["steal_seconds"], 0.0);
  EXPECT_EQ(record["samples"], nlohmann::ordered_json::parse("[12000.0, 11900.0]"));
  EXPECT_EQ(record["flags"], nlohmann::ordered_json::parse(
                                 R"([{"flag":"virtual machine","reason":"virtual machine: the host's load is unseen"}])"));
}

// What a laptop reports is recorded as read: the sampler's range and
// temperatures, the governor and the battery, with their flags.
TEST(Record, ALaptopsConditionsAsRead) {
  ConditionsSampler sampler(std::string(FIXTURES) + "/machines/laptop-on-battery", {0, 1});
  const RunConditions conditions = sampler.finish();
  Measurement m;
  m.program = "Glenwarp.elf";
  m.unit = "FPS";
  m.samples = {5000, 4990};
  const nlohmann::ordered_json record =
      nlohmann::ordered_json::parse(record_line(m, fixture_machine(), conditions, 0, "1"));
  const nlohmann::ordered_json& c = record["conditions"];
  EXPECT_EQ(c["frequency_mhz"], nlohmann::ordered_json::parse(R"({"min":1100.0,"median":1150.0,"max":1200.0})"));
  EXPECT_EQ(c["hottest_c"], nlohmann::ordered_json::parse(R"({"start":61.0,"max":61.0})"));
  EXPECT_EQ(c["throttle_gained"], 0);
  EXPECT_EQ(c["governors"], nlohmann::ordered_json::parse(R"(["powersave"])"));
  EXPECT_EQ(c["energy_performance_preferences"], nlohmann::ordered_json::parse(R"(["balance_power"])"));
  EXPECT_EQ(c["power"], "battery");
  EXPECT_EQ(c["dmi_product"], "LENOVO 20XW0055GE");
  EXPECT_EQ(c["microcode"], "0xb4");
  EXPECT_EQ(c["virtual_machine"], false);
  EXPECT_EQ(c["host_load"], "seen");
  EXPECT_EQ(record["flags"], nlohmann::ordered_json::parse(
                                 R"([{"flag":"on battery","reason":"on battery"},)"
                                 R"({"flag":"governor","reason":"governor powersave, not performance"}])"));
}

TEST(Record, NoiseFlags) {
  struct Case {
    const char* name;
    std::vector<double> samples;
    bool noisy;
    std::vector<std::string> flags;
  };
  const Case cases[] = {
      {"quiet", {100, 99}, false, {}},
      {"noisy", {100, 80}, true, {"noisy"}},
      {"one per-second rate", {100}, false, {"no noise estimate"}},
      {"no samples at all (a pi run)", {}, false, {"no noise estimate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Measurement m;
    m.samples = c.samples;
    m.noisy = c.noisy;
    m.spread = Spread{100, 90, 90, c.noisy ? 0.2 : 0.01};
    std::vector<std::string> names;
    for (const ConditionFlag& flag : measurement_flags(m, RunConditions())) names.push_back(flag.name);
    EXPECT_EQ(names, c.flags);
  }
}

}  // namespace
