/*
 * Tests the results record format: ISO 8601 UTC times, and Records written by record_line as one
 * JSON line and read back by read_record. Most checks write a record, read it, and require that
 * writing the result again gives the identical line, with rounded figures then compared.
 * thread_setting maps each kind of settings to a comparable thread choice. measurement_flags
 * derives the flags from the samples and the run conditions. Fixture files under FIXTURES provide
 * sampled machine folders, one line for each record shape ever written, and the newest writer's
 * own records.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "results/conditions/start_conditions.h"
#include "results/history/history.h"
#include "results/record/record.h"

namespace {

// parse_iso8601_utc accepts only the exact form with zero-padded fields, a 'T' separator, a final
// 'Z' and nothing after it. Impossible calendar values, such as a February 29 outside a leap year,
// month 13 or second 60, are rejected. Each accepted text must format back to itself through
// iso8601_utc.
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
    // Starting at -1 makes the case expecting 0 prove that a successful parse wrote the time.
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
  // 16ull << 30 is 17179869184 bytes. The unsigned long long operand keeps the shift from
  // overflowing a 32-bit int.
  machine.memory_bytes = 16ull << 30;
  machine.kernel = "6.1.0-18-amd64";
  return machine;
}

// The fixed time, version and machine are the values the round-trip assertions check after
// reading.
Record fixture_record(const std::string& program, const std::string& unit, Settings settings) {
  Record record;
  record.time = 1735787045;
  record.program = program;
  record.version = "1.2.3";
  record.settings = std::move(settings);
  record.unit = unit;
  record.figure = 12345.67;
  record.machine = fixture_machine();
  return record;
}

// Samples processors 0 and 1 of the laptop fixture folder. Readers later find power "battery", a
// 1200 MHz maximum and code path "rho".
RecordConditions laptop_conditions() {
  ConditionsSampler sampler(std::string(FIXTURES) + "/machines/laptop-on-battery", {0, 1});
  return {sampler.finish(), "GCC 12.2.0", std::string("rho")};
}

// Every kind of figure comes back from its line as it was written, and the
// line written again from what was read is the same line.
TEST(Record, EachKindRoundTripsThroughItsLine) {
  Record bandwidth = fixture_record("Femsorid.elf", "MB/s", BandwidthSettings{"YMM", "best", 6, 1 << 30, 8});
  bandwidth.figure = 21530.44;
  bandwidth.spread = Spread{21530.44, 21000.06, 20950.5, 0.20833333};
  bandwidth.noisy = true;
  bandwidth.samples = std::vector<double>{21530.44, 17000.01};
  bandwidth.conditions = laptop_conditions();
  bandwidth.flags = measurement_flags(bandwidth, bandwidth.conditions->run);
  Record factorization = fixture_record("Glenwarp.elf", "FPS", FactorizationSettings{2, 4.0004, 160400});
  // A factorization record with a single sample and no conditions, so conditions must read back as
  // absent.
  factorization.samples = std::vector<double>{40000};
  Record per_core_run = fixture_record("Glenwarp.elf", "FPS", PerCoreSettings{0.5, 1});
  ProcessorEntry measured;
  measured.processor = 0;
  measured.state = "measured";
  measured.core_type = "core";
  measured.siblings = {0, 4};
  measured.figure = 4000.04;
  measured.spread = 0.01234;
  measured.samples = {4000, 3990};
  measured.flags = {{"busy", "busy: others took 0.50 of a processor"}};
  measured.conditions = laptop_conditions();
  // The offline entry sets no figure, and it must read back without one.
  ProcessorEntry offline;
  offline.processor = 1;
  offline.state = "offline";
  per_core_run.per_processor = {measured, offline};
  per_core_run.conditions = laptop_conditions();
  // Announces 1000000 digits but reaches 999000 with complete false and status 130, so the record
  // read back counts as unfinished(). samples.emplace() gives a present but empty sample list.
  Record pi = fixture_record("Ostravel", "DPS", PiDigitsSettings{999000, 1000000, 355.2, false, 130, 4, std::nullopt});
  pi.figure = 2817;
  pi.samples.emplace();
  // A line must hold no '\n', because a history keeps one record per line. The record read back
  // must keep the parsed line as its json and write the same line again.
  for (const Record* written : {&bandwidth, &factorization, &per_core_run, &pi}) {
    SCOPED_TRACE(written->program);
    const std::string line = record_line(*written);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const std::optional<Record> read = read_record(line);
    ASSERT_TRUE(read) << line;
    EXPECT_EQ(read->json.dump(), line);
    EXPECT_EQ(record_line(*read), line);
    EXPECT_EQ(read->settings.index(), written->settings.index());
    EXPECT_EQ(read->time, 1735787045);
    EXPECT_EQ(read->version, "1.2.3");
    EXPECT_EQ(read->machine.processor, "Fakon Core i7-1165G7 @ 2.80GHz");
    EXPECT_EQ(read->machine.memory_bytes, 16ull << 30);
    EXPECT_EQ(read->conditions.has_value(), written->conditions.has_value());
  }
  const Record b = *read_record(record_line(bandwidth));
  EXPECT_DOUBLE_EQ(b.figure, 21530.4);
  ASSERT_TRUE(b.spread);
  EXPECT_DOUBLE_EQ(b.spread->median, 21000.1);
  EXPECT_DOUBLE_EQ(b.spread->spread, 0.2083);
  EXPECT_EQ(std::get<BandwidthSettings>(b.settings).buffer_bytes, 1u << 30);
  EXPECT_EQ(b.conditions->run.start.power, "battery");
  EXPECT_EQ(b.conditions->code_path, "rho");
  EXPECT_EQ(b.conditions->run.frequency_mhz->max, 1200);
  const Record p = *read_record(record_line(per_core_run));
  ASSERT_EQ(p.per_processor.size(), 2u);
  EXPECT_EQ(p.per_processor[0].siblings, (std::vector<int>{0, 4}));
  EXPECT_EQ(p.per_processor[0].flags[0].name, "busy");
  EXPECT_EQ(p.per_processor[1].state, "offline");
  EXPECT_FALSE(p.per_processor[1].figure);
  const Record d = *read_record(record_line(pi));
  EXPECT_TRUE(unfinished(d));
  EXPECT_EQ(std::get<PiDigitsSettings>(d.settings).threads, 4);
}

// What the stopping rule, the energy counters and the sampler's trace add
// comes back from the line, for each form they take; a record without them
// (every earlier version's) reads with them absent.
TEST(Record, IntervalEnergyTraceAndEngineRoundTrip) {
  // Two zones, one the parent of the other, plus a psys total. package_joules() is compared with
  // EXPECT_DOUBLE_EQ because it is computed from the zones.
  RunEnergy measured_energy{false,
                            {{"intel-rapl:0", "package-0", "", 120.5}, {"intel-rapl:0:0", "core", "package-0", 80.25}},
                            151.125,
                            10};
  RunEnergy root_only;
  root_only.root_only = true;
  // The trace point leaves watts empty, and it must read back empty.
  TracePoint point{1.25, ValueRange{1800, 3000, 3100}, ValueRange{60, 61, 97}, ValueRange{0, 0.01, 0.5}, std::nullopt};
  struct Case {
    const char* name;
    std::optional<RecordedInterval> interval;
    std::optional<RunEnergy> energy;
    std::vector<TracePoint> trace;
  };
  // The last case has no interval, energy or trace, as an older record would. Each of these must
  // read back absent.
  const Case cases[] = {
      {"interval reached, energy, trace", RecordedInterval{MedianInterval{11900, 12100}, RunEnd::interval_reached},
       measured_energy, {point, point}},
      {"cap without an interval, root only", RecordedInterval{std::nullopt, RunEnd::cap_reached}, root_only, {}},
      {"length given, no counters", RecordedInterval{MedianInterval{1, 2}, RunEnd::length_given}, std::nullopt, {}},
      {"an earlier version's record", std::nullopt, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record written = fixture_record("Glenwarp.elf", "FPS", FactorizationSettings{2, 4.0, 160400});
    written.samples = std::vector<double>{12000, 11950};
    written.median_interval = c.interval;
    RecordConditions conditions = laptop_conditions();
    conditions.run.energy = c.energy;
    conditions.run.trace = c.trace;
    written.conditions = conditions;
    const std::string line = record_line(written);
    const std::optional<Record> read = read_record(line);
    ASSERT_TRUE(read) << line;
    EXPECT_EQ(record_line(*read), line);
    ASSERT_EQ(read->median_interval.has_value(), c.interval.has_value());
    if (c.interval) {
      EXPECT_EQ(read->median_interval->end, c.interval->end);
      ASSERT_EQ(read->median_interval->interval.has_value(), c.interval->interval.has_value());
      if (c.interval->interval) {
        EXPECT_EQ(read->median_interval->interval->low, c.interval->interval->low);
      }
    }
    const RunConditions& run = read->conditions->run;
    ASSERT_EQ(run.energy.has_value(), c.energy.has_value());
    if (c.energy) {
      EXPECT_EQ(run.energy->root_only, c.energy->root_only);
      ASSERT_EQ(run.energy->zones.size(), c.energy->zones.size());
      EXPECT_EQ(run.energy->psys_joules, c.energy->psys_joules);
      EXPECT_DOUBLE_EQ(run.energy->package_joules(), c.energy->package_joules());
    }
    ASSERT_EQ(run.trace.size(), c.trace.size());
    if (!c.trace.empty()) {
      EXPECT_EQ(run.trace[0].frequency_mhz->min, 1800);
      EXPECT_EQ(run.trace[0].hottest_c->max, 97);
      EXPECT_FALSE(run.trace[0].watts);
    }
  }
  // The engine of an Ostravel run; a record without it names none.
  PiDigitsSettings pi{1000000, 1000000, 355.2, true, 0, std::nullopt, std::string("avx2")};
  const Record written = fixture_record("Ostravel", "DPS", pi);
  EXPECT_EQ(std::get<PiDigitsSettings>(read_record(record_line(written))->settings).engine, "avx2");
}

// One thread per processor is one setting whatever the machine's count; a
// count asked for is its own, and a record that names none ran one thread.
TEST(Record, ThreadSettings) {
  // Bandwidth runs on 8 or 2 processors both give {true, 0}, one thread per processor, so runs on
  // different machines compare as one setting. A pi run without --threads gives {false, 1}.
  struct Case {
    const char* name;
    Settings settings;
    ThreadSetting setting;
  };
  const Case cases[] = {
      {"a copy on 8 processors", BandwidthSettings{"YMM", "best", 6, 1 << 20, 8}, {true, 0}},
      {"a copy on 2", BandwidthSettings{"YMM", "best", 6, 1 << 20, 2}, {true, 0}},
      {"factoring", FactorizationSettings{4, 4.0, 100}, {true, 0}},
      {"Ostravel without --threads", PiDigitsSettings{}, {false, 1}},
      {"Ostravel --threads 4", PiDigitsSettings{1000, 1000, 1.0, true, 0, 4, std::nullopt}, {false, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(thread_setting(c.settings), c.setting);
  }
  // Different thread settings must compare unequal, so records with different settings stay apart.
  EXPECT_NE(thread_setting(PiDigitsSettings{1000, 1000, 1.0, true, 0, 4, std::nullopt}), thread_setting(PiDigitsSettings{}));
  EXPECT_NE(thread_setting(BandwidthSettings{}), thread_setting(PiDigitsSettings{}));
}

TEST(Record, TextsThatAreNotUtf8StillMakeARecord) {
  Machine machine = fixture_machine();
  machine.processor = "Fakon \xff\xfe Core";
  Record m = fixture_record("Glenwarp.elf", "FPS", FactorizationSettings{});
  m.machine = machine;
  // The newline makes the line look like a history file for read_history.
  std::istringstream in(record_line(m) + "\n");
  const History history = read_history(in);
  ASSERT_EQ(history.records.size(), 1u);
  // Each of the two bytes that are not UTF-8 must come back as the same three-byte sequence, and
  // the rest of the text must be unchanged.
  EXPECT_EQ(history.records[0].machine.processor, "Fakon \xef\xbf\xbd\xef\xbf\xbd Core");
}

// What a virtual machine lacks is recorded as null, and the record says that
// the host's load is unseen.
TEST(Record, AVirtualMachinesConditionsSayWhatIsMissing) {
  RunConditions conditions;
  conditions.start = read_start_conditions(std::string(FIXTURES) + "/machines/virtual-machine", {0, 1});
  conditions.wall_seconds = 4.0004;
  conditions.own_cpu_seconds = 7.9;
  conditions.others_cpu_seconds = 0.1;  // 1.25% of two processors: not busy
  conditions.steal_seconds = 0;
  Record m = fixture_record("Glenwarp.elf", "FPS", FactorizationSettings{});
  m.samples = std::vector<double>{12000.04, 11900};
  m.conditions = RecordConditions{conditions, compiler_text(), std::string("rho")};
  m.flags = measurement_flags(m, conditions);
  // Parsing into ordered_json checks the keys and values as written, not as read_record would
  // rebuild them.
  const nlohmann::ordered_json record = nlohmann::ordered_json::parse(record_line(m));
  const nlohmann::ordered_json& c = record["conditions"];
  // at() throws on a missing key, so each listed key must be present and hold null.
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
  // Only two samples, below the six needed, so "no interval" follows the virtual machine flag.
  EXPECT_EQ(record["flags"], nlohmann::ordered_json::parse(
                                 R"([{"flag":"virtual machine","reason":"virtual machine: the host's load is unseen"},)"
                                 R"({"flag":"no interval","reason":"no interval: 2 samples, fewer than six"}])"));
}

// What a laptop reports is recorded as read: the sampler's range and
// temperatures, the governor and the battery, with their flags.
TEST(Record, ALaptopsConditionsAsRead) {
  ConditionsSampler sampler(std::string(FIXTURES) + "/machines/laptop-on-battery", {0, 1});
  const RunConditions conditions = sampler.finish();
  Record m = fixture_record("Glenwarp.elf", "FPS", FactorizationSettings{});
  m.samples = std::vector<double>{5000, 4990};
  m.conditions = RecordConditions{conditions, compiler_text(), std::nullopt};
  m.flags = measurement_flags(m, conditions);
  const nlohmann::ordered_json record = nlohmann::ordered_json::parse(record_line(m));
  const nlohmann::ordered_json& c = record["conditions"];
  // The three-value range and the start/max pair come from the sampler's readings of the fixture
  // folder.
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
  // The flags are expected in this order: battery, governor, then the interval.
  EXPECT_EQ(record["flags"], nlohmann::ordered_json::parse(
                                 R"([{"flag":"on battery","reason":"on battery"},)"
                                 R"({"flag":"governor","reason":"governor powersave, not performance"},)"
                                 R"({"flag":"no interval","reason":"no interval: 2 samples, fewer than six"}])"));
}

// Empty RunConditions leave only the flags that come from the samples and `noisy`. The interval is
// computed from the samples themselves by median_interval.
TEST(Record, NoiseFlags) {
  const std::vector<double> steady = {100, 99, 101, 100, 98, 102, 100};
  // Rising all along: alike in a row, worth fewer than six.
  const std::vector<double> drifting = {90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101};
  struct Case {
    const char* name;
    std::vector<double> samples;
    bool noisy;
    std::vector<std::string> flags;
    const char* reason;  // of the last flag
  };
  const Case cases[] = {
      {"quiet", steady, false, {}, ""},
      {"noisy", steady, true, {"noisy"}, "noisy: the median's 95% interval reaches"},
      {"two samples", {100, 99}, false, {"no interval"}, "no interval: 2 samples, fewer than six"},
      {"one per-second rate", {100}, false, {"no interval"}, "no interval: 1 sample, fewer than six"},
      {"no samples at all (a pi run)", {}, false, {"no interval"}, "no interval: one figure, no samples"},
      {"samples alike in a row", drifting, false, {"no interval"},
       "no interval: 12 samples so alike in a row that they are worth "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record m;
    m.samples = c.samples;
    m.noisy = c.noisy;
    // Only the spread fraction changes between cases, 0.2 when noisy and 0.01 otherwise.
    m.spread = Spread{100, 90, 90, c.noisy ? 0.2 : 0.01};
    m.median_interval = RecordedInterval{median_interval(c.samples), RunEnd::length_given};
    std::vector<std::string> names;
    const std::vector<RecordFlag> flags = measurement_flags(m, RunConditions());
    for (const ConditionFlag& flag : flags) names.push_back(flag.name);
    EXPECT_EQ(names, c.flags);
    if (!flags.empty()) {
      // The reason is checked only as a prefix through rfind(..., 0), since its tail varies with
      // the data.
      EXPECT_EQ(flags.back().reason.rfind(c.reason, 0), 0u) << flags.back().reason;
    }
  }
}

}  // namespace

namespace {

// Returns the fixture's lines in file order. A missing file gives an empty list, which then fails
// the size check.
std::vector<std::string> shape_lines() {
  std::ifstream in(std::string(FIXTURES) + "/record-shapes.jsonl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The newest writer's records, a per-core run's intervals for each processor
// included, read back to the very line it wrote.
TEST(RecordShapes, TheNewestRecordsReadBackAsWritten) {
  // Each line must read and write back byte for byte. The count checks that at least one processor
  // entry kept an interval.
  std::ifstream in(std::string(FIXTURES) + "/measured-desk.jsonl");
  size_t per_core_intervals = 0;
  for (std::string line; std::getline(in, line);) {
    const std::optional<Record> r = read_record(line);
    ASSERT_TRUE(r) << line;
    EXPECT_EQ(record_line(*r), line);
    for (const ProcessorEntry& entry : r->per_processor)
      if (entry.median_interval && entry.median_interval->interval) ++per_core_intervals;
  }
  EXPECT_GT(per_core_intervals, 0u) << "no processor of a per-core run kept its interval";
}

// Every shape of record an earlier version wrote reads as what it measured,
// and what a newer version adds is passed over.
TEST(RecordShapes, EveryShapeEverWrittenReads) {
  // The enumerators follow the order of the Settings alternatives, since they are compared with
  // settings.index().
  enum Kind { bandwidth, factorization, per_core_kind, pi_digits };
  struct Case {
    const char* shape;
    Kind kind;
    ThreadSetting threads;
    bool conditions, samples, id;
    size_t processors;  // per-core entries
    bool unfinished;
  };
  const ThreadSetting per_processor{true, 0}, one{false, 1};
  const Case cases[] = {
      {"the first bandwidth record", bandwidth, per_processor, false, false, false, 0, false},
      {"the first factorization record", factorization, per_processor, false, false, false, 0, false},
      {"the first Ostravel record", pi_digits, one, false, false, false, 0, false},
      {"conditions, samples and flags", bandwidth, per_processor, true, true, false, 0, false},
      {"an Ostravel run with conditions", pi_digits, one, true, true, false, 0, false},
      {"the machine id", factorization, per_processor, true, true, true, 0, false},
      {"a per-core run", per_core_kind, one, true, true, true, 4, false},
      {"Ostravel --threads 4", pi_digits, {false, 4}, true, true, true, 0, false},
      {"a stopped Ostravel run", pi_digits, one, true, true, true, 0, true},
      {"a newer version's fields", bandwidth, per_processor, true, true, true, 0, false},
  };
  // The fixture lines match the cases by position, so both must hold the same number of entries.
  const std::vector<std::string> lines = shape_lines();
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < lines.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.shape);
    const std::optional<Record> r = read_record(lines[i]);
    ASSERT_TRUE(r) << lines[i];
    EXPECT_EQ(r->settings.index(), static_cast<size_t>(c.kind));
    // A per-core run is skipped here because its thread setting is not tested.
    if (c.kind != per_core_kind) {
      EXPECT_EQ(thread_setting(r->settings), c.threads);
    }
    EXPECT_EQ(r->conditions.has_value(), c.conditions);
    EXPECT_EQ(r->samples.has_value(), c.samples);
    EXPECT_EQ(!r->machine.id.empty(), c.id);
    EXPECT_EQ(r->per_processor.size(), c.processors);
    EXPECT_EQ(unfinished(*r), c.unfinished);
    EXPECT_EQ(r->machine.processor, "Fakon Core i7-1165G7 @ 2.80GHz");
    // The record as read is what --json gives back, unknown fields and all.
    EXPECT_EQ(r->json, nlohmann::ordered_json::parse(lines[i]));
    // Written again it is a record of today's shape that reads the same.
    const std::optional<Record> again = read_record(record_line(*r));
    ASSERT_TRUE(again);
    EXPECT_EQ(record_line(*again), record_line(*r));
  }
  // lines[3] is the first shape with conditions. Its steal time is absent, and its first flag
  // keeps the reason it was written with.
  const Record conditions = *read_record(lines[3]);
  EXPECT_EQ(conditions.conditions->run.start.governors, std::vector<std::string>{"performance"});
  EXPECT_EQ(conditions.conditions->run.hottest_max_c, 71.0);
  EXPECT_EQ(conditions.conditions->run.others_cpu_seconds, 0.021);
  EXPECT_FALSE(conditions.conditions->run.steal_seconds);
  EXPECT_EQ(conditions.flags.at(0).reason, "the samples' spread is 21%");
  // lines[6] is the per-core run. lines[8] is the stopped pi run, whose 412345 digits and status
  // 130 must read back.
  const Record per_core_run = *read_record(lines[6]);
  EXPECT_EQ(per_core_run.per_processor[1].conditions->run.start.processors, std::vector<int>{1});
  EXPECT_EQ(per_core_run.per_processor[2].state, "offline");
  const Record stopped = *read_record(lines[8]);
  EXPECT_EQ(std::get<PiDigitsSettings>(stopped.settings).digits, 412345u);
  EXPECT_EQ(std::get<PiDigitsSettings>(stopped.settings).exit_status, 130);
}

}  // namespace
