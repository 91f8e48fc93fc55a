/*
 * Checks the history reader and the views built on its records, each driven by tables of cases.
 * read_history turns JSON lines into records and counts the lines it rejects; by_time orders them
 * and compare_runs sets each beside an earlier one, whose text, notes and noise the later tests
 * check. Other tests cover the figure's interval text, the energy text beside each figure, the
 * listed differences and causes between two records, and how texts from a record are made visible.
 * Many tests build JSON lines by replacing part of a good line or through glenwarp, so one field
 * at a time is varied.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "results/history/comparison.h"
#include "results/history/energy_text.h"
#include "results/history/figure_interval.h"
#include "results/history/history.h"
#include "results/history/run_causes.h"
#include "results/record/visible_text.h"

namespace {

// A minimal line with every field a record needs; each reader case below changes or removes one
// part of it.
const std::string good_history =
    R"({"time":"2025-01-02T03:04:05Z","program":"Glenwarp.elf","figure":4010.5,"unit":"FPS","machine":{"processor":"P"}})";

// good_history with one field's text replaced.
std::string with(const std::string& from, const std::string& to) {
  std::string line = good_history;
  // `from` has to occur in good_history: find would give npos and replace would throw
  // std::out_of_range.
  line.replace(line.find(from), from.size(), to);
  return line;
}

// Blank lines count neither as records nor as corrupt. A line missing a needed field, with a bad
// time or a figure out of range, is corrupt, while an optional field of the wrong type or an
// unknown field is let go. A figure of 0 passes only for an unfinished DPS run, not an unfinished
// FPS one.
TEST(HistoryReader, SkipsAndCountsWhatIsNotARecord) {
  struct Case {
    const char* name;
    std::string text;
    size_t records, corrupt;
  };
  const Case cases[] = {
      {"one record", good_history + "\n", 1, 0},
      {"no line end at the end", good_history, 1, 0},
      {"blank lines do not count", "\n" + good_history + "\n\n  \n\r\n", 1, 0},
      {"empty", "", 0, 0},
      {"not JSON", "hello\n" + good_history + "\n", 1, 1},
      {"torn", good_history.substr(0, 40) + "\n" + good_history + "\n", 1, 1},
      {"two records on one line", good_history + good_history + "\n", 0, 1},
      {"an array", "[1,2]\n", 0, 1},
      {"a number", "42\n", 0, 1},
      {"no time", with(R"("time":"2025-01-02T03:04:05Z",)", "") + "\n", 0, 1},
      {"a bad time", with("03:04:05Z", "03:04:05") + "\n", 0, 1},
      {"an impossible time", with("2025-01-02", "2025-02-30") + "\n", 0, 1},
      {"a figure as text", with("4010.5", "\"4010.5\"") + "\n", 0, 1},
      {"no unit", with(R"("unit":"FPS",)", "") + "\n", 0, 1},
      {"an empty program", with("Glenwarp.elf", "") + "\n", 0, 1},
      {"no machine", with(R"(,"machine":{"processor":"P"})", "") + "\n", 0, 1},
      {"a machine without processor", with(R"({"processor":"P"})", "{}") + "\n", 0, 1},
      {"a machine as text", with(R"({"processor":"P"})", "\"P\"") + "\n", 0, 1},
      {"bytes that are not UTF-8", with("\"P\"", "\"\xff\"") + "\n", 0, 1},
      {"a NUL byte", with("\"P\"", std::string("\"P\0\"", 4)) + "\n", 0, 1},
      // Fields of the wrong type that a reader can do without are let go.
      {"a spread as text", with("4010.5,", R"(4010.5,"spread":"wide","noisy":1,)") + "\n", 1, 0},
      // A newer version's fields are passed over.
      {"fields this version does not know", with("4010.5,", R"(4010.5,"energy":{"joules":[1,2]},"new":null,)") + "\n", 1, 0},
      // Figures no run could have measured.
      {"a figure beyond any machine", with("4010.5", "1e308") + "\n", 0, 1},
      {"a negative figure", with("4010.5", "-5") + "\n", 0, 1},
      {"a figure of 0", with("4010.5", "0") + "\n", 0, 1},
      {"an unfinished run's 0", with("4010.5,", R"(0,"measured":{"complete":false},)") + "\n", 0, 1},
      {"an unfinished pi run's 0", with("4010.5,\"unit\":\"FPS\"", R"(0,"unit":"DPS","measured":{"complete":false})") + "\n", 1, 0},
      {"a negative best", with("4010.5,", R"(4010.5,"best":-1,"spread":0.1,)") + "\n", 0, 1},
      {"a spread above 1", with("4010.5,", R"(4010.5,"best":4010.5,"spread":5,)") + "\n", 0, 1},
      {"a processor count beyond any", with(R"({"processor":"P"})", R"({"processor":"P","processors":1e300})") + "\n", 1, 0},
      {"a per-core run", with("4010.5,", R"(4010.5,"per_processor":[{"processor":0,"state":"measured","figure":4000},{"processor":1,"state":"offline"}],)") + "\n", 1, 0},
      {"a per-core figure beyond any machine", with("4010.5,", R"(4010.5,"per_processor":[{"processor":0,"state":"measured","figure":1e308}],)") + "\n", 0, 1},
      {"a per-core processor without a figure", with("4010.5,", R"(4010.5,"per_processor":[{"processor":0,"state":"measured"}],)") + "\n", 0, 1},
  };
  // Each case gets its own stream, so counts never carry over between cases.
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    const History history = read_history(in);
    EXPECT_EQ(history.records.size(), c.records) << c.name;
    EXPECT_EQ(history.corrupt_lines, c.corrupt) << c.name;
  }
}

// The first three values of the spread are all set to `best`, and the last to the given fraction.
Record run(double best, std::optional<double> spread) {
  Record record;
  record.figure = best;
  if (spread) record.spread = Spread{best, best, best, *spread};
  return record;
}

// A record that kept its samples, with a spread that says nothing.
Record sampled(const std::vector<double>& samples) {
  Record record = run(100, 0.0);
  record.samples = samples;
  return record;
}

// Six samples: the median's interval is their range, [median - 1%, median + 1%]
// around `median` with the middle four at it.
std::vector<double> six_around(double median, double half_width = 0.01) {
  // For 100 this gives {99, 100, 100, 100, 100, 101}: the median 100 with an interval from 99 to
  // 101.
  return {median * (1 - half_width), median, median, median, median, median * (1 + half_width)};
}

// Intervals of zero width still take a floor: 0.9% apart is within and 1% apart is beyond. Earlier
// comparable runs at 95 and 105 widen the noise enough that 3% apart is within, one earlier run
// does not, and steady runs at 100 leave the 1.41% in place. Five samples or none give unknown.
TEST(HistoryComparison, NoiseByTheRatioOfTheMedians) {
  struct Case {
    const char* name;
    Record before, now;
    std::vector<double> comparable;
    Noise noise;
  };
  // Two intervals of +-1% give the ratio +-1.41% (in quadrature).
  const Case cases[] = {
      {"1.3% apart, inside +-1.41%", sampled(six_around(100)), sampled(six_around(101.3)), {}, Noise::within},
      {"1.5% apart, beyond +-1.41%", sampled(six_around(100)), sampled(six_around(101.5)), {}, Noise::beyond},
      {"slower alike", sampled(six_around(100)), sampled(six_around(98.5)), {}, Noise::beyond},
      {"beyond intervals of nothing, yet under 1%", sampled(six_around(100, 0)), sampled(six_around(100.9, 0)), {},
       Noise::within},
      {"1% and no noise", sampled(six_around(100, 0)), sampled(six_around(101, 0)), {}, Noise::beyond},
      // Earlier runs at 95 and 105: a run-to-run spread far wider than either run's interval.
      {"runs apart more than their samples", sampled(six_around(100)), sampled(six_around(103)), {95, 105},
       Noise::within},
      {"one earlier run tells no spread", sampled(six_around(100)), sampled(six_around(103)), {95}, Noise::beyond},
      {"steady earlier runs do not narrow it", sampled(six_around(100)), sampled(six_around(101.3)), {100, 100},
       Noise::within},
      // The median decides, not the best figure.
      {"a best far off, medians alike", sampled({90, 100, 100, 100, 100, 101}), sampled({90, 100, 100, 100, 100, 150}),
       {}, Noise::within},
      {"five samples give no interval", sampled(six_around(100)), sampled({100, 100, 100, 100, 120}), {},
       Noise::unknown},
      {"an older record without samples", sampled(six_around(100)), run(120, 0.0), {}, Noise::unknown},
  };
  // The third argument holds the figures of earlier comparable runs.
  for (const Case& c : cases) EXPECT_EQ(noise_between(c.before, c.now, c.comparable), c.noise) << c.name;
}

// Checks the text that gives a record's interval as a percentage of its figure.
TEST(HistoryComparison, IntervalTextInEveryView) {
  struct Case {
    const char* name;
    Record record;
    const char* text;
  };
  Record recorded = run(100, 0.0);
  recorded.samples = std::vector<double>{100, 100};
  // The recorded interval 99.2 to 100.5 around 100 has sides of 0.8% and 0.5%; the larger one is
  // shown, though the record kept only two samples.
  recorded.median_interval = RecordedInterval{MedianInterval{99.2, 100.5}, RunEnd::interval_reached};
  Record recorded_none = sampled(six_around(100));
  // This record has six samples, yet its own word that no interval was reached is the one shown.
  recorded_none.median_interval = RecordedInterval{std::nullopt, RunEnd::length_given};
  // 1.23% rounds up to ±1.3%, and at 12.34% the text switches to whole percents, ±13%.
  const Case cases[] = {
      {"the larger side, rounded up", recorded, "±0.8%"},
      {"the record's own word over its samples", recorded_none, "no interval"},
      {"an older record's six samples", sampled(six_around(100, 0.0123)), "±1.3%"},
      {"whole percents from 10%", sampled(six_around(100, 0.1234)), "±13%"},
      {"five samples", sampled({1, 2, 3, 4, 5}), "no interval"},
      {"no samples, only a spread", run(100, 0.05), "no interval"},
  };
  for (const Case& c : cases) EXPECT_EQ(figure_interval_text(c.record), c.text) << c.name;
}

// The lines are written out of time order; once sorted by time, each record's figure equals its
// place, counted from 1.
TEST(HistoryComparison, LatestEarlierRunOfTheSameKindOnTheSameMachine) {
  const std::string text =
      // 0: Femsorid, best, 2 threads, box A
      R"({"time":"2025-01-01T10:00:00Z","program":"Femsorid.elf","measured":{"figure":"best","threads":2},"figure":1,"unit":"MB/s","machine":{"host":"a","processor":"P","processors":2}})"
      "\n"
      // 1: the same on box B
      R"({"time":"2025-01-01T11:00:00Z","program":"Femsorid.elf","measured":{"figure":"best","threads":2},"figure":2,"unit":"MB/s","machine":{"host":"b","processor":"P","processors":2}})"
      "\n"
      // 2: box A, the mean: another kind
      R"({"time":"2025-01-01T12:00:00Z","program":"Femsorid.elf","measured":{"figure":"mean","threads":2},"figure":3,"unit":"MB/s","machine":{"host":"a","processor":"P","processors":2}})"
      "\n"
      // 3: box A on one processor: one thread per processor is the same kind
      R"({"time":"2025-01-01T13:00:00Z","program":"Femsorid.elf","measured":{"figure":"best","threads":1},"figure":4,"unit":"MB/s","machine":{"host":"a","processor":"P","processors":2}})"
      "\n"
      // 5 in time: box A, best, 2 threads again; written before 4, recorded later
      R"({"time":"2025-01-03T10:00:00Z","program":"Femsorid.elf","measured":{"figure":"best","threads":2},"figure":6,"unit":"MB/s","machine":{"host":"a","processor":"P","processors":2}})"
      "\n"
      // 4 in time: box A, best, 2 threads
      R"({"time":"2025-01-02T10:00:00Z","program":"Femsorid.elf","measured":{"figure":"best","threads":2},"figure":5,"unit":"MB/s","machine":{"host":"a","processor":"P","processors":2}})"
      "\n"
      // Ostravel on box A: an incomplete run is never the one compared with
      R"({"time":"2025-01-04T10:00:00Z","program":"Ostravel","measured":{"digits":1000000,"complete":true},"figure":7,"unit":"DPS","machine":{"host":"a","processor":"P","processors":2}})"
      "\n"
      R"({"time":"2025-01-05T10:00:00Z","program":"Ostravel","measured":{"digits":1000000,"complete":false},"figure":8,"unit":"DPS","machine":{"host":"a","processor":"P","processors":2}})"
      "\n"
      R"({"time":"2025-01-06T10:00:00Z","program":"Ostravel","measured":{"digits":1000000,"complete":true},"figure":9,"unit":"DPS","machine":{"host":"a","processor":"P","processors":2}})"
      "\n";
  std::istringstream in(text);
  const History history = read_history(in);
  ASSERT_EQ(history.records.size(), 9u);
  // by_time orders by each record's time field, not by file order: the line with figure 6 comes
  // before the one with 5.
  const std::vector<const Record*> ordered = by_time(history);
  // The figure of the run each record is set beside, 0 for none, in time
  // order; a run that did not finish is set beside nothing.
  const double previous[] = {0, 0, 0, 1, 4, 5, 0, 0, 7};
  // compare_runs returns exactly one comparison for each record, in the same order as its input.
  const std::vector<Comparison> comparisons = compare_runs(ordered);
  ASSERT_EQ(comparisons.size(), ordered.size());
  for (size_t i = 0; i < ordered.size(); ++i) {
    EXPECT_EQ(ordered[i]->figure, static_cast<double>(i + 1)) << "time order";
    const Record* before = comparisons[i].before;
    EXPECT_EQ(before == nullptr ? 0 : before->figure, previous[i]) << "record " << i + 1;
  }
}

// Texts from another machine's records reach the screen with what a terminal
// or a text renderer would obey made visible, and nothing else changed.
TEST(VisibleText, ControlsAreShownNotObeyed) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"bench-box", "bench-box"},
      {"M\xc3\xbcller-PC \xe6\x9c\xba", "M\xc3\xbcller-PC \xe6\x9c\xba"},    // UTF-8 stays
      {"\x1b[2J", "\\x1b[2J"},                                               // clears the screen
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},                           // sets the window title
      {"a\tb\nc\rd\x7f", "a\\x09b\\x0ac\\x0dd\\x7f"},
      {"\xc2\x9b" "2J", "\\u009b2J"},                                       // the one-byte CSI, as UTF-8
      {"abc\xe2\x80\xae" "gpj.exe", "abc\\u202egpj.exe"},                  // right-to-left override
      {"\xe2\x80\x94", "\xe2\x80\x94"},                                     // an em dash is text
      {"back\\slash", "back\\slash"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(visible(c.text), c.shown) << c.shown;
}

TEST(HistoryReader, RecordTextsAreReadVisible) {
  std::istringstream in(
      R"({"time":"2025-01-02T03:04:05Z","program":"Glenwarp\u001b[2J.elf","measured":{"copy":"\u001b]0;x\u0007"},"figure":1,"unit":"MB/s","machine":{"host":"\u001b[31mred","processor":"P\u009b","kernel":"6\r1","id":"\u0007"}})"
      "\n");
  const History history = read_history(in);
  ASSERT_EQ(history.records.size(), 1u);
  const Record& r = history.records[0];
  EXPECT_EQ(r.program, "Glenwarp\\x1b[2J.elf");
  // A measured object with a "copy" field is read as BandwidthSettings.
  EXPECT_EQ(std::get<BandwidthSettings>(r.settings).copy, "\\x1b]0;x\\x07");
  EXPECT_EQ(r.machine.host, "\\x1b[31mred");
  EXPECT_EQ(r.machine.processor, "P\\u009b");
  EXPECT_EQ(r.machine.kernel, "6\\x0d1");
  EXPECT_EQ(r.machine.id, "\\x07");
}

// The "measured" objects of the records built below: two threads, one thread, and a per-core run.
const std::string two_threads = R"({"threads":2})";
const std::string one_thread = R"({"threads":1})";
const std::string per_core_run = R"({"per_core":true})";

// A Glenwarp.elf record of one machine, at `hour` o'clock, with its
// conditions (none for an old record) and flags.
std::string glenwarp(int hour, const std::string& measured, double figure, const std::string& samples, const std::string& kernel,
                     const std::string& conditions, const std::string& flags = "[]") {
  char time[32];
  std::snprintf(time, sizeof time, "2025-01-01T%02d:00:00Z", hour);
  std::string line = std::string(R"({"time":")") + time + R"(","program":"Glenwarp.elf","version":"1.0.0",)" +
                     R"("measured":)" + measured + ",\"figure\":" + std::to_string(figure) +
                     R"(,"unit":"FPS",)";
  // With no samples the line takes the best and spread of an older record; flags are written only
  // beside samples.
  if (samples.empty()) {
    line += R"("best":)" + std::to_string(figure) + R"(,"spread":0.1,)";
  } else {
    line += R"("samples":)" + samples + R"(,"flags":)" + flags + ",";
  }
  line += R"("machine":{"host":"a","processor":"P","processors":2,"kernel":")" + kernel + "\"}";
  // An empty `conditions` leaves the field out, as an old record would have it.
  if (!conditions.empty()) line += R"(,"conditions":)" + conditions;
  return line + "}\n";
}

TEST(HistoryComparison, LikeWithLike) {
  // m1 and m2 differ only in microcode, which shows in the notes of run 4.
  const std::string m1 = R"({"microcode":"0xa20120e","governors":["performance"],"power":null,"compiler":"GCC 12.2.0"})";
  const std::string m2 = R"({"microcode":"0xa201210","governors":["performance"],"power":null,"compiler":"GCC 12.2.0"})";
  const std::string busy = R"([{"flag":"busy","reason":"busy: others took 0.93 of a processor"}])";
  const std::string battery = R"([{"flag":"on battery","reason":"on battery"}])";
  const std::string vm = R"([{"flag":"virtual machine","reason":"virtual machine: the host's load is unseen"}])";
  struct Case {
    std::string line;
    const char* change;
    std::vector<std::string> notes;
  };
  // Busy and on-battery runs are not compared and are passed over as the earlier run, so 3 is set
  // beside 1 (101 against 100, +1.0%). Run 4 changes kernel and microcode, so 5 is set beside 4:
  // 130 / 120 gives +8.3%. Run 9 skips 8, which has no conditions, and meets 7: 140 / 131 gives
  // +6.9%. "~" marks a change within the noise and "?" a change whose noise cannot be told.
  const Case cases[] = {
      {glenwarp(1, two_threads, 100, "[100,99,99,99,99,98]", "6.1.0-18", m1), "first", {}},
      {glenwarp(2, two_threads, 50, "[50,52]", "6.1.0-18", m1, busy), "not compared", {}},
      // Beside the run before the busy one.
      {glenwarp(3, two_threads, 101, "[101,100,100,100,100,99]", "6.1.0-18", m1), "+1.0% ~", {}},
      {glenwarp(4, two_threads, 120, "[120,119,120,119,120,119]", "6.6.0-9", m2), "not compared",
       {"kernel 6.1.0-18 → 6.6.0-9; microcode 0xa20120e → 0xa201210"}},
      {glenwarp(5, two_threads, 130, "[130,129,130,129,130,129]", "6.6.0-9", m2), "+8.3% faster", {}},
      {glenwarp(6, two_threads, 90, "[90,91]", "6.6.0-9", m2, battery), "not compared", {}},
      // A virtual machine's flag does not stop a comparison.
      {glenwarp(7, two_threads, 131, "[131,128,130,129,130,129]", "6.6.0-9", m2, vm), "+0.8% ~", {}},
      // A record without conditions is not set beside one with them.
      {glenwarp(8, two_threads, 125, "", "6.6.0-9", ""), "not compared", {"this run's conditions unknown"}},
      {glenwarp(9, two_threads, 140, "[140]", "6.6.0-9", m2), "+6.9% ?", {}},
      {glenwarp(10, per_core_run, 60, "[60,61]", "6.6.0-9", m2, busy), "first", {}},
      {glenwarp(11, per_core_run, 70, "[70,71]", "6.6.0-9", m2), "not compared", {"earlier run busy"}},
      // One thread per processor is one setting: a machine with one processor
      // more or less measures the same figure.
      {glenwarp(12, one_thread, 141, "[141,140]", "6.6.0-9", m2), "+0.7% ?", {}},
  };
  std::string text;
  for (const Case& c : cases) text += c.line;
  std::istringstream in(text);
  const History history = read_history(in);
  ASSERT_EQ(history.records.size(), std::size(cases));
  // comparisons[i] lines up with cases[i] only because the cases' hours already run in time order.
  const std::vector<Comparison> comparisons = compare_runs(by_time(history));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    EXPECT_EQ(comparison_text(comparisons[i]), cases[i].change);
    EXPECT_EQ(comparisons[i].notes, cases[i].notes);
  }
}

TEST(HistoryComparison, DifferencesOfWhatBothRecordsKnow) {
  // Power is known in one record only, so it is left out of the differences below.
  const std::string known = R"({"microcode":"0x1","governors":["powersave"],"smt":true,"power":"mains"})";
  const std::string other = R"({"microcode":"0x2","governors":["performance","powersave"],"smt":false,"power":null})";
  std::istringstream in(glenwarp(1, two_threads, 1, "[1,1]", "6.1", known) + glenwarp(2, two_threads, 1, "[1,1]", "6.1", other) +
                        glenwarp(3, two_threads, 1, "", "6.1", ""));
  const History history = read_history(in);
  ASSERT_EQ(history.records.size(), 3u);
  EXPECT_EQ(differences(history.records[0], history.records[1]),
            (std::vector<std::string>{"microcode 0x1 → 0x2", "governor powersave → performance, powersave",
                                      "SMT on → off"}));
  // Which side lacks conditions decides the note's wording.
  EXPECT_EQ(differences(history.records[1], history.records[2]),
            std::vector<std::string>{"this run's conditions unknown"});
  EXPECT_EQ(differences(history.records[2], history.records[1]),
            std::vector<std::string>{"earlier run's conditions unknown"});
}

}  // namespace

namespace {

// A run of `figure` per second whose packages took `joules` over `seconds`.
Record with_energy(double figure, const char* unit, std::optional<RunEnergy> energy) {
  Record record;
  record.figure = figure;
  record.unit = unit;
  // An empty set of conditions is created first, so the energy has a place to go.
  record.conditions = RecordConditions{};
  record.conditions->run.energy = std::move(energy);
  return record;
}

RunEnergy packages(double joules, double seconds) {
  RunEnergy energy;
  energy.seconds = seconds;
  // A subdomain lies within its package and is not added to it.
  energy.zones = {{"intel-rapl:0", "package-0", "", joules}, {"intel-rapl:0:0", "core", "package-0", joules / 2}};
  return energy;
}

}  // namespace

TEST(HistoryEnergy, WorkPerJouleBesideEachFigure) {
  RunEnergy closed;
  closed.root_only = true;
  RunEnergy psys_only = packages(0, 10);
  psys_only.zones.clear();
  psys_only.psys_joules = 500;
  // Same figure, unit and energy as the pi case that reads 24,000 J; only the settings set here
  // differ, and they leave the text empty.
  Record unfinished_run = with_energy(2500, "DPS", packages(600, 10));
  unfinished_run.settings = PiDigitsSettings{1000, 100000, 10.0, false, std::nullopt, std::nullopt, std::nullopt};
  struct Case {
    const char* name;
    Record record;
    const char* text;
  };
  // Tracing the first case: 40000 FPS over 10 s is 400000 factorizations, and over 500 J that is
  // 800 per joule. 21530 MB/s for 10 s over 400 J is 538.25 MB per joule, shown as 538. 2500 DPS
  // for 10 s is 0.025 million digits, and 600 J divided by that is 24,000 J. 95 FPS gives 9.5,
  // shown with two decimals.
  const Case cases[] = {
      {"factorizations at 50 W", with_energy(40000, "FPS", packages(500, 10)), "800 factorizations per joule"},
      {"two packages add", [] {
         Record r = with_energy(40000, "FPS", packages(500, 10));
         r.conditions->run.energy->zones.push_back({"intel-rapl:1", "package-1", "", 500});
         return r;
       }(), "400 factorizations per joule"},
      {"megabytes copied", with_energy(21530, "MB/s", packages(400, 10)), "538 MB per joule"},
      {"pi digits, per million", with_energy(2500, "DPS", packages(600, 10)), "24,000 J per million digits"},
      {"a small figure keeps its decimals", with_energy(95, "FPS", packages(100, 10)), "9.50 factorizations per joule"},
      {"counters closed to the run", with_energy(40000, "FPS", closed), "energy counters are readable by root only"},
      {"no counters (a virtual machine)", with_energy(40000, "FPS", std::nullopt), ""},
      {"no conditions at all", run(40000, 0.0), ""},
      {"psys alone is never the packages'", with_energy(40000, "FPS", psys_only), ""},
      {"no time to divide by", with_energy(40000, "FPS", packages(500, 0)), ""},
      {"a stopped run's figure is no rate of its energy", unfinished_run, ""},
      {"a unit this version does not know", with_energy(5, "ops", packages(500, 10)), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(energy_text(c.record), c.text) << c.name;
}

namespace {

// A two-processor run of 10 s whose conditions `change` sets.
Record measured_under(const std::function<void(RunConditions&)>& change) {
  Record record;
  record.conditions = RecordConditions{};
  RunConditions& run = record.conditions->run;
  run.start.processors = {0, 1};
  run.frequency_mhz = ValueRange{1900, 2050, 2100};
  run.hottest_max_c = 71;
  run.throttle_gained = 0;
  run.wall_seconds = 10;
  // Two processors over 10 s make 20 processor-seconds, and 0.06 of them is 0.3%.
  run.others_cpu_seconds = 0.06;  // 0.3% of 20 processor-seconds
  change(run);
  return record;
}

}  // namespace

TEST(HistoryComparison, WhatElseMovedInNumbers) {
  struct Case {
    const char* name;
    std::function<void(RunConditions&)> change;
    std::vector<std::string> causes;
  };
  // 1800 against 2050 MHz is 12.2% lower and shows as 12%, while 2010 is only 2% off and is no
  // cause. 85 against 71 °C is 14 °C higher, while 4 °C is no cause. 0.82 of 20 processor-seconds
  // is 4.1%. When two causes move, frequency is listed before throttling.
  const Case cases[] = {
      {"nothing moved", [](RunConditions&) {}, {}},
      {"frequency lower", [](RunConditions& r) { r.frequency_mhz->median = 1800; },
       {"frequency 12% lower than the last run: 1.80 against 2.05 GHz"}},
      {"a frequency 2% apart is no cause", [](RunConditions& r) { r.frequency_mhz->median = 2010; }, {}},
      {"hotter", [](RunConditions& r) { r.hottest_max_c = 85; }, {"hottest 14 °C higher than the last run: 85 against 71 °C"}},
      {"4 °C is no cause", [](RunConditions& r) { r.hottest_max_c = 75; }, {}},
      {"others busier", [](RunConditions& r) { r.others_cpu_seconds = 0.82; },
       {"others' load higher than the last run: 4.1% against 0.3% of the measuring processors' time"}},
      {"throttled", [](RunConditions& r) { r.throttle_gained = 12; }, {"throttled 12 times against 0 in the last run"}},
      {"unknown now says nothing", [](RunConditions& r) { r.frequency_mhz.reset(); r.hottest_max_c.reset(); }, {}},
      {"two at once, in order", [](RunConditions& r) { r.frequency_mhz->median = 2300; r.throttle_gained = 1; },
       {"frequency 12% higher than the last run: 2.30 against 2.05 GHz", "throttled 1 time against 0 in the last run"}},
  };
  // Every case is measured against this unchanged run.
  const Record before = measured_under([](RunConditions&) {});
  for (const Case& c : cases) EXPECT_EQ(run_causes(before, measured_under(c.change)), c.causes) << c.name;
  Record without = measured_under([](RunConditions&) {});
  without.conditions.reset();
  // Without conditions on the earlier record, no cause is given even when the frequency fell.
  EXPECT_TRUE(run_causes(without, measured_under(cases[1].change)).empty()) << "a record without conditions";
}
