/*
 * Tests how a machine is described and told apart, and how results from different machines are
 * compared. The /proc texts are parsed into a processor model, a count and a memory size, and a
 * machine id read under a given root folder is hashed. Records read through read_history or
 * read_history_file, and merged with gathered, are grouped by machine_of and named by
 * machine_names. compare_machines then feeds figure_ratio_text, ratios_table and
 * machine_bars_chart, which must mark runs recorded without conditions. Most tests walk a table of
 * cases and stream each case's name into their failures.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <variant>

#include <string>

#include "results/record/machine.h"
#include "results/history/history.h"
#include "results/history/comparison.h"
#include "results/history/history_plot.h"
#include "results/history/machine_ratios.h"
#include "results/history/machines_table.h"
#include "results/record/machine_id.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace {

// The expected values show the parsing rules. Runs of spaces in a model name collapse to one and
// trailing spaces are dropped. Processors are counted by lines whose key is exactly "processor".
// MemTotal counts only as a number followed by kB, and is multiplied by 1024 (4 kB gives 4096);
// anything else gives 0.
TEST(Machine, ReadsTheProcTexts) {
  struct Case {
    const char* name;
    std::string cpuinfo, meminfo;
    std::string model;
    int processors;
    uint64_t memory_bytes;
  };
  // In "similar keys" only "processor : 0" counts: a space instead of a tab before the colon still
  // matches, but "processors" and "MemTotalX" do not, so the result is 1 processor and 0 bytes.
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

// This reads the real machine, so it can only check that each field is filled, not what it holds.
TEST(Machine, ThisMachineIsDescribed) {
  const Machine machine = this_machine();
  EXPECT_FALSE(machine.processor.empty());
  EXPECT_GT(machine.processors, 0);
  EXPECT_GT(machine.memory_bytes, 0u);
  EXPECT_FALSE(machine.kernel.empty());
}

// machine_id takes a root folder to look under, so each case can lay out its own etc and
// var/lib/dbus files. An id yields a 16-character hash, and the same hash whichever of the two
// files held it. No file, an empty file, "uninitialized" or a too-short id all yield "".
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
  // Holds the hash from the first case that has an id. Both such cases use the same id text, so
  // each later hash must equal it.
  std::string first_hash;
  for (const Case& c : cases) {
    // Each case gets a fresh scratch root, so one case's files cannot be seen by the next.
    support::ScratchFolder root;
    if (c.etc != nullptr) support::write_file(root.folder("etc") + "/machine-id", c.etc);
    if (c.dbus != nullptr) support::write_file(root.folder("var/lib/dbus") + "/machine-id", c.dbus);
    const std::string id = machine_id(root.path);
    EXPECT_EQ(!id.empty(), c.has_id) << c.name;
    if (!c.has_id) continue;
    EXPECT_EQ(id.size(), 16u) << c.name;
    // The hash must not carry the raw id: its first eight characters must not appear in the
    // result.
    EXPECT_EQ(id.find("4c4c4544"), std::string::npos) << c.name << ": the id itself leaks";
    if (first_hash.empty()) first_hash = id;
    EXPECT_EQ(id, first_hash) << c.name << ": the same id, the same hash";
  }
  // An id differing only in its last character must hash to something else.
  EXPECT_NE(machine_id_hash("4c4c4544004e3610804ab7c04f4e3733"), first_hash);
}

// Records from before the id was recorded belong with the same machine's
// later ones, when one file holds both.
TEST(MachineId, OlderRecordsOfAFileJoinTheirMachine) {
  // The first %d fills the day, which must be a single digit after the literal 0. The second %d
  // fills the figure. The %s takes an id fragment with its leading comma, or "".
  const char* const line =
      R"({"time":"2025-01-0%dT10:00:00Z","program":"Glenwarp.elf","figure":%d,"unit":"FPS","machine":{"host":"vm","processor":"P","processors":2%s}})";
  const auto record = [&](int day, const char* id) {
    char text[512];
    std::snprintf(text, sizeof text, line, day, day, id);
    return std::string(text) + "\n";
  };
  // Both records have the same host, processor and count; only the second has an id. Read from one
  // stream, the first is expected to take the second's machine.
  std::istringstream one_machine(record(1, "") + record(2, R"(,"id":"aaaa")"));
  const History joined = read_history(one_machine);
  ASSERT_EQ(joined.records.size(), 2u);
  EXPECT_EQ(machine_of(joined.records[0]), machine_of(joined.records[1]));
  // The joined machine carries through to compare_runs over the records ordered by time: the entry
  // at index 1 has a latest run.
  EXPECT_NE(compare_runs(by_time(joined))[1].latest, nullptr);

  // Two machines alike but for their ids: the older record belongs to neither.
  std::istringstream two_machines(record(1, "") + record(2, R"(,"id":"aaaa")") + record(3, R"(,"id":"bbbb")"));
  // When two ids share one file, the id-less record cannot be given to either, so all three
  // machines differ pairwise.
  const History apart = read_history(two_machines);
  ASSERT_EQ(apart.records.size(), 3u);
  EXPECT_NE(machine_of(apart.records[0]), machine_of(apart.records[1]));
  EXPECT_NE(machine_of(apart.records[0]), machine_of(apart.records[2]));
  EXPECT_NE(machine_of(apart.records[1]), machine_of(apart.records[2]));
}

// A record of Glenwarp.elf on a machine: `id` and `conditions` are JSON
// fragments with their leading comma, or "".
std::string glenwarp_line(int day, double figure, const std::string& host, const std::string& id,
                          const std::string& conditions = "") {
  // Day and figure follow the same rules as in the test above, with the figure printed to one
  // decimal (100 becomes 100.0). snprintf cuts off any text past 640 bytes.
  char text[640];
  std::snprintf(text, sizeof text,
                R"({"time":"2025-01-0%dT10:00:00Z","program":"Glenwarp.elf","measured":{"threads":2},"figure":%.1f,)"
                R"("unit":"FPS","machine":{"host":"%s","processor":"P","processors":2%s}%s})",
                day, figure, host.c_str(), id.c_str(), conditions.c_str());
  return std::string(text) + "\n";
}

// Files gathered from several machines: records with an id are one machine
// by it whatever file holds them; records without are one machine per file.
TEST(MachineId, MachinesWithoutIdsAreToldApartByTheirFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> files;        // each file's text
    std::vector<size_t> read;              // which files, in order, as given on the command line
    std::vector<std::string> names;        // machine_names', sorted; "@N" stands for file N's path
  };
  // The expected names show the rules. Alike hosts without ids get their file's path in their
  // names. A file read twice still gives one machine. An id-less record joins the id in its own
  // file, while an id-less record from another file is named "vm (no id, P)" with no path.
  const Case cases[] = {
      {"alike machines without ids, one file each",
       {glenwarp_line(1, 100, "vm", ""), glenwarp_line(2, 200, "vm", "")},
       {0, 1},
       {"vm (no id, P, @0)", "vm (no id, P, @1)"}},
      {"one machine with an id in both files",
       {glenwarp_line(1, 100, "vm", R"(,"id":"aaaa0000")"), glenwarp_line(2, 200, "vm", R"(,"id":"aaaa0000")")},
       {0, 1},
       {"vm"}},
      {"the same file given twice",
       {glenwarp_line(1, 100, "vm", "") + glenwarp_line(2, 200, "vm", "")},
       {0, 0},
       {"vm"}},
      {"a record without an id joins its file's machine with one",
       {glenwarp_line(1, 100, "vm", "") + glenwarp_line(2, 200, "vm", R"(,"id":"aaaa0000")"),
        glenwarp_line(3, 300, "vm", "")},
       {0, 1},
       {"vm (id aaaa0000)", "vm (no id, P)"}},
      {"machines without ids on other hosts keep their plain names",
       {glenwarp_line(1, 100, "left", ""), glenwarp_line(2, 200, "right", "")},
       {0, 1},
       {"left", "right"}},
  };
  // Each case writes its files to a fresh folder and reads them in the order given by `read`,
  // which may repeat a file, before gathering them into one history.
  for (const Case& c : cases) {
    support::ScratchFolder folder;
    std::vector<std::string> paths;
    for (size_t i = 0; i < c.files.size(); ++i) {
      paths.push_back(folder.file("machine-" + std::to_string(i) + ".jsonl"));
      support::write_file(paths.back(), c.files[i]);
    }
    std::vector<History> histories;
    for (size_t index : c.read) {
      histories.emplace_back();
      std::string error;
      ASSERT_TRUE(read_history_file(paths[index], histories.back(), error)) << c.name << ": " << error;
    }
    const History history = gathered(histories);
    std::set<std::string> names;
    // The names are compared as sets, so the order machine_names returns them in does not matter.
    for (const auto& [machine, name] : machine_names(history)) names.insert(name);
    std::set<std::string> expected;
    for (std::string name : c.names) {
      // Only the single digit after '@' is read, so this stands for files 0 to 9 only. For
      // example, "vm (no id, P, @1)" becomes "vm (no id, P, " followed by the path of
      // machine-1.jsonl and ")".
      if (const size_t at = name.find('@'); at != std::string::npos)
        name = name.substr(0, at) + paths[static_cast<size_t>(name[at + 1] - '0')] + name.substr(at + 2);
      expected.insert(name);
    }
    EXPECT_EQ(names, expected) << c.name;
  }
}

// A figure from a run without conditions is marked where its ratio is shown:
// a pale, outlined bar, "(older version)" beside the ratio, and a key.
TEST(MachineRatios, RunsWithoutConditionsAreMarked) {
  const std::string conditions = R"(,"conditions":{"processors":[0,1],"host_load":"seen"})";
  struct Case {
    const char* name;
    std::string base_conditions, other_conditions;
    bool other_marked, base_marked;
  };
  const Case cases[] = {
      {"both with conditions", conditions, conditions, false, false},
      {"the other machine's run older", conditions, "", true, false},
      {"the baseline's run older", "", conditions, false, true},
  };
  // The base figure is 100 and the other 250, so the other's ratio text is 2.50×. Only a run that
  // lacks the conditions fragment is marked as an older version.
  for (const Case& c : cases) {
    std::istringstream text(glenwarp_line(1, 100, "base", R"(,"id":"aaaa0000")", c.base_conditions) +
                            glenwarp_line(2, 250, "other", R"(,"id":"bbbb0000")", c.other_conditions));
    const History history = read_history(text);
    ASSERT_EQ(history.records.size(), 2u) << c.name;
    // The comparison is made against the base record's machine. The assertions that follow expect
    // machines[1] to be the other machine.
    const MachineComparison against = compare_machines(history, machine_of(history.records[0]));
    ASSERT_EQ(against.figures.size(), 1u) << c.name;
    const FigureMachines& figure = against.figures.front();
    ASSERT_EQ(figure.machines.size(), 2u) << c.name;
    const MachineFigure& other = figure.machines[1];
    EXPECT_EQ(figure_ratio_text(other), c.other_marked ? "2.50× (older version)" : "2.50×") << c.name;
    const std::string table = ratios_table(history, against);
    EXPECT_EQ(table.find("2.50× (older version)") != std::string::npos, c.other_marked) << c.name << "\n" << table;

    // Rectangles are collected in the order they are drawn, and the key is found by its opening
    // words.
    const Chart chart = machine_bars_chart(figure, machine_names(history), page_style);
    std::vector<const ChartRect*> bars;
    bool key = false, base_label_marked = false;
    for (const ChartShape& shape : chart.shapes) {
      if (const auto* rect = std::get_if<ChartRect>(&shape)) bars.push_back(rect);
      if (const auto* label = std::get_if<ChartText>(&shape)) {
        if (label->text.rfind("pale, outlined: no conditions (older version)", 0) == 0) {
          key = true;
          // At the width the bars' labels reckon with for a character.
          EXPECT_LE(label->x + 0.62 * label->size * static_cast<double>(label->text.size()), chart.width) << c.name;
        }
        base_label_marked |= label->text.find("the baseline (older version)") != std::string::npos;
      }
    }
    const bool any = c.other_marked || c.base_marked;
    // There is one bar per machine, plus a swatch in the key whenever either run is marked.
    ASSERT_EQ(bars.size(), any ? 3u : 2u) << c.name << ": a bar each, and the key's";
    EXPECT_EQ(bars[0]->stroke.has_value(), c.base_marked) << c.name;
    EXPECT_EQ(bars[1]->stroke.has_value(), c.other_marked) << c.name;
    if (c.other_marked) {
      // The marked bar's outline must have the fill colour that an unmarked bar has.
      EXPECT_EQ(*bars[1]->stroke, 0x1f77b4u) << c.name << ": outlined in the unmarked bar's colour";
    }
    // This is dereferenced without a check, so both bars are expected to have a fill.
    EXPECT_NE(*bars[0]->fill, *bars[1]->fill) << c.name << ": the baseline's bar stands apart";
    EXPECT_EQ(key, any) << c.name;
    EXPECT_EQ(base_label_marked, c.base_marked) << c.name;
  }
}

}  // namespace
