// quorvist-results on fixture histories, as a user runs it.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "results/history/figure_interval.h"
#include "results/history/history.h"
#include "results/history/history_plot.h"
#include "results/history/record_text.h"
#include "tests/support/files.h"
#include "tests/support/run.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace support;

namespace fs = std::filesystem;

// FIXTURES must expand to a string literal, because the path is made by pasting literals together
// at compile time; the fixture holds records for two machines plus one corrupt line.
const std::string fixture_history = FIXTURES "/history.jsonl";

// The user's results file in a scratch state folder.
std::string results_of(const ScratchFolder& state) { return state.path + "/quorvist/results.jsonl"; }

// Puts `history` in place as the user's results file.
void hold(const ScratchFolder& state, const std::string& history) {
  // The quorvist folder has to exist before the stream opens, or the ofstream fails to open and
  // nothing is written. Binary mode writes the bytes exactly as given, including the non-text
  // bytes of the corrupt case.
  fs::create_directories(state.path + "/quorvist");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before any command reads it.
  std::ofstream(results_of(state), std::ios::binary) << history;
}

// quorvist-results with `arguments`, its state folder the scratch one.
Outcome results_command(const ScratchFolder& state, const std::string& arguments) {
  // The two sudo variables are removed from the child's environment, and XDG_STATE_HOME points at
  // the scratch folder, so results_of(state) is the file the command reads by default. The program
  // path is pasted as a literal with no space after it, so every caller's `arguments` must start
  // with a space; an empty string runs the default view.
  return run_shell("env -u SUDO_UID -u SUDO_USER XDG_STATE_HOME=" + state.path + " " QUORVIST_RESULTS_PATH +
                     arguments);
}

// `lines` is the count already in words, such as "1 corrupt line" or "2 corrupt lines", so
// choosing the singular or plural is the caller's job.
std::string skipped_note(const ScratchFolder& state, const char* lines) {
  return "quorvist-results: skipped " + std::string(lines) + " of " + results_of(state) + "\n";
}

// The whole table is compared byte for byte, so any change in column widths, row order or footnote
// wording breaks this test.
TEST(ResultsCommand, TableGroupsByMachineWithChangesNoiseAndWhatDiffers) {
  ScratchFolder state;
  hold(state, read_file(fixture_history));
  // No arguments gives the default table of the user's own results file.
  const Outcome outcome = results_command(state, "");
  EXPECT_EQ(outcome.status, 0);
  // The corrupt line is reported once on standard error and does not stop the table from being
  // printed on standard output.
  EXPECT_EQ(outcome.err, skipped_note(state, "1 corrupt line"));
  // Changes are relative to the previous comparable run. For example, 22,100 / 21,530 = 1.0265
  // gives +2.6%, 44,500 / 40,100 = 1.1097 gives +11.0%, and 9,900 / 9,800 = 1.0102 gives +1.0%.
  // The "?" after a change points to the first footnote, because no run here has an interval.
  EXPECT_EQ(outcome.out, R"(Machine bench-box: Fakon Core i7-1165G7 @ 2.80GHz, 8 processors, 15.7 GiB, kernel 6.1.0-18-amd64
  Time (UTC)        Program       Measured                                       Result        Change     Interval  Notes
  2025-01-02 10:00  Femsorid.elf  best of 6 copies of 1,016 MiB, 8 threads  21,530 MB/s         first  no interval  conditions unknown
  2025-01-02 10:00  Glenwarp.elf  4.0 s, 8 threads                           40,100 FPS         first  no interval  conditions unknown
  2025-01-03 09:15  Femsorid.elf  best of 6 copies of 1,016 MiB, 8 threads  22,100 MB/s       +2.6% ?  no interval  conditions unknown
  2025-01-03 09:15  Glenwarp.elf  4.0 s, 8 threads                           44,500 FPS      +11.0% ?  no interval  conditions unknown
  2025-01-03 12:00  Ostravel      1,000,000 digits in 355 s                   2,817 DPS         first  no interval  conditions unknown
  2025-01-05 08:00  Femsorid.elf  best of 6 copies of 1,016 MiB, 8 threads  17,000 MB/s  not compared  no interval  noisy; conditions unknown; kernel 6.1.0-18-amd64 → 6.1.0-21-amd64
  2025-01-05 08:00  Glenwarp.elf  4.0 s, 8 threads                           43,900 FPS  not compared  no interval  noisy; conditions unknown; kernel 6.1.0-18-amd64 → 6.1.0-21-amd64
  2025-01-05 09:00  Ostravel      1,000,000 digits in 345 s                   2,901 DPS  not compared  no interval  conditions unknown; kernel 6.1.0-18-amd64 → 6.1.0-21-amd64
  2025-01-05 10:00  Ostravel      1,000,000 digits in 20 s                    1,500 DPS                no interval  conditions unknown; incomplete

Machine old-desk: Fakon Pentium G4560 @ 3.50GHz, 4 processors, 7.8 GiB, kernel 6.1.0-18-amd64
  Time (UTC)        Program       Measured                                      Result   Change     Interval  Notes
  2025-01-02 11:30  Femsorid.elf  best of 6 copies of 1,016 MiB, 4 threads  9,800 MB/s    first  no interval  conditions unknown
  2025-01-02 11:30  Glenwarp.elf  4.0 s, 4 threads                          12,000 FPS    first  no interval  conditions unknown
  2025-01-06 11:30  Femsorid.elf  best of 6 copies of 1,016 MiB, 4 threads  9,900 MB/s  +1.0% ?  no interval  conditions unknown

? no interval: a run of fewer than six samples, or of samples so alike in a row that they are worth fewer, gives no interval of its median to judge by.
not compared: the runs' conditions differ (the notes say how) or a run was disturbed.
)");
}

TEST(ResultsCommand, SinceShowsNewRunsBesideTheirPreviousOnes) {
  ScratchFolder state;
  hold(state, read_file(fixture_history));
  // The cut has seconds in it. Of the two bench-box rows the full table shows at 08:00, only
  // Glenwarp.elf's appears below, so the cut falls between runs that the minute-wide table shows
  // as simultaneous.
  const Outcome outcome = results_command(state, " --since 2025-01-05T08:00:07Z");
  EXPECT_EQ(outcome.status, 0);
  // Each new run is paired with the latest earlier run of its kind, even when that earlier run is
  // itself new. For example, the incomplete 20 s Ostravel run sits beside the 09:00 run of 2,901
  // DPS. The bench-box header now names kernel 6.1.0-21, not the 6.1.0-18 of the full table, so
  // the header follows the runs it shows.
  EXPECT_EQ(outcome.out, R"(Recorded since 2025-01-05 08:00:07 UTC, beside the latest earlier run of the same kind on the same machine and conditions:

Machine bench-box: Fakon Core i7-1165G7 @ 2.80GHz, 8 processors, 15.7 GiB, kernel 6.1.0-21-amd64
  Program       Measured                     This run     Interval  Previous run  Previous at             Change  Notes
  Glenwarp.elf  4.0 s, 8 threads           43,900 FPS  no interval    44,500 FPS  2025-01-03 09:15  not compared  noisy; conditions unknown; kernel 6.1.0-18-amd64 → 6.1.0-21-amd64
  Ostravel      1,000,000 digits in 345 s   2,901 DPS  no interval     2,817 DPS  2025-01-03 12:00  not compared  conditions unknown; kernel 6.1.0-18-amd64 → 6.1.0-21-amd64
  Ostravel      1,000,000 digits in 20 s    1,500 DPS  no interval     2,901 DPS  2025-01-05 09:00                conditions unknown; incomplete

Machine old-desk: Fakon Pentium G4560 @ 3.50GHz, 4 processors, 7.8 GiB, kernel 6.1.0-18-amd64
  Program       Measured                                    This run     Interval  Previous run  Previous at        Change  Notes
  Femsorid.elf  best of 6 copies of 1,016 MiB, 4 threads  9,900 MB/s  no interval    9,800 MB/s  2025-01-02 11:30  +1.0% ?  conditions unknown

? no interval: a run of fewer than six samples, or of samples so alike in a row that they are worth fewer, gives no interval of its median to judge by.
not compared: the runs' conditions differ (the notes say how) or a run was disturbed.
)");
  // A date without a time is read as midnight UTC, as the message shows. No record is that late,
  // so the output is a single line and the status is still 0.
  const Outcome none = results_command(state, " --since 2025-01-07");
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "Nothing recorded since 2025-01-07 00:00:00 UTC.\n");
}

TEST(ResultsCommand, JsonGivesTheRecordsBack) {
  ScratchFolder state;
  hold(state, read_file(fixture_history));
  const Outcome outcome = results_command(state, " --json");
  EXPECT_EQ(outcome.status, 0);
  // The skip note goes to standard error even with --json, which leaves standard output holding
  // only records.
  EXPECT_EQ(outcome.err, skipped_note(state, "1 corrupt line"));
  // Every record, whole and in the file's order; nothing else.
  std::vector<nlohmann::ordered_json> expected;
  std::istringstream fixture(read_file(fixture_history));
  for (std::string line; std::getline(fixture, line);) {
    // With exceptions turned off, a line that fails to parse yields a value that is not an object.
    // The next line then drops it, as the program drops corrupt lines.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(line, nullptr, false);
    // Any line that is not a JSON object is left out of what the program is expected to give back.
    if (json.is_object()) expected.push_back(json);
  }
  std::vector<nlohmann::ordered_json> printed;
  std::istringstream out(outcome.out);
  // This parse throws on any line that is not complete JSON, which fails the test. So every
  // printed line must be a whole record, with no headings or notes mixed in.
  for (std::string line; std::getline(out, line);) printed.push_back(nlohmann::ordered_json::parse(line));
  // ordered_json keeps each object's keys in the order they were read, so this comparison also
  // checks that key order survives the round trip.
  EXPECT_EQ(printed, expected);
  // And the output is a history in its own right.
  ScratchFolder again;
  // The folder `again` has no corrupt line and so prints no skip note. Only standard output is
  // compared, so that difference does not matter.
  hold(again, outcome.out);
  // The same default table from the printed records shows that --json drops nothing the table
  // uses.
  EXPECT_EQ(results_command(again, "").out, results_command(state, "").out);
}

// 8-connected regions of pixels of exactly `colour` inside `box`.
int regions_of(cairo_surface_t* png, uint32_t colour, const ChartBox& box) {
  const int width = cairo_image_surface_get_width(png);
  const int height = cairo_image_surface_get_height(png);
  // Cairo gives the stride in bytes; dividing by four turns it into a count of 32-bit pixels for
  // indexing rows.
  const int stride = cairo_image_surface_get_stride(png) / 4;
  const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png));
  const int x0 = static_cast<int>(box.x), y0 = static_cast<int>(box.y);
  // The +1 makes the box's right and bottom edges inclusive, and min keeps the scan inside the
  // image.
  const int x1 = std::min(width, static_cast<int>(box.x + box.width) + 1);
  const int y1 = std::min(height, static_cast<int>(box.y + box.height) + 1);
  // `seen` is indexed by y * width + x over the whole image, not by stride, so it is independent
  // of any row padding.
  std::vector<char> seen(static_cast<size_t>(width) * height, 0);
  const auto matches = [&](int x, int y) { return (pixels[y * stride + x] & 0xffffff) == colour; };
  int regions = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // Each matching pixel not yet reached by an earlier fill starts a new region. The fill below
      // marks every pixel joined to it, so none of them is counted again.
      if (seen[y * width + x] || !matches(x, y)) continue;
      ++regions;
      // An explicit stack rather than recursion keeps a large filled marker from making the call
      // stack deep.
      std::vector<std::pair<int, int>> stack = {{x, y}};
      seen[y * width + x] = 1;
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        // All eight neighbours are tried, so pixels that touch only at a corner count as one
        // region. The centre (0, 0) is skipped because it is already marked seen.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            // The fill does not leave the box. A shape cut by the box's edge counts only for the
            // part inside, and two parts joined only outside the box count as two.
            if (nx < x0 || ny < y0 || nx >= x1 || ny >= y1 || seen[ny * width + nx] || !matches(nx, ny)) continue;
            seen[ny * width + nx] = 1;
            stack.push_back({nx, ny});
          }
      }
    }
  return regions;
}

TEST(ResultsCommand, PlotShowsEveryRunOfEverySeries) {
  ScratchFolder state;
  hold(state, read_file(fixture_history));
  const std::string picture = state.path + "/history.png";
  // The picture is written inside the scratch folder, so nothing outside it is touched.
  const Outcome outcome = results_command(state, " --plot " + picture);
  ASSERT_EQ(outcome.status, 0) << outcome.err;

  History history;
  std::string error;
  // The fixture is read through the library itself, to rebuild the same plan the command should
  // have drawn from.
  ASSERT_TRUE(read_history_file(fixture_history, history, error)) << error;
  const HistoryPlot plan = plan_history_plot(history);
  // Bandwidth, factorizations and pi digits; the incomplete pi run left out.
  ASSERT_EQ(plan.panels.size(), 3u);
  // Expected points per series, in panel order. Bandwidth has {3, 2}: bench-box's three
  // Femsorid.elf runs and old-desk's two. Factorizations has {3, 1} for Glenwarp.elf on the two
  // machines. Pi digits has {2}: the 355 s and 345 s Ostravel runs, without the incomplete one.
  const std::vector<std::vector<size_t>> points_per_series = {{3, 2}, {3, 1}, {2}};

  cairo_surface_t* png = cairo_image_surface_create_from_png(picture.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  // plot_picture gives the layout without reading the file: its size must match the PNG, and its
  // `areas` locate each panel's frame in the picture.
  const Chart drawn = plot_picture(plan);
  EXPECT_EQ(cairo_image_surface_get_width(png), drawn.width);
  EXPECT_EQ(cairo_image_surface_get_height(png), drawn.height);
  for (size_t p = 0; p < plan.panels.size(); ++p) {
    const PlotPanel& panel = plan.panels[p];
    ASSERT_EQ(panel.series.size(), points_per_series[p].size()) << panel.title;
    for (size_t s = 0; s < panel.series.size(); ++s) {
      EXPECT_EQ(panel.series[s].points.size(), points_per_series[p][s]) << panel.title;
      // Markers are a bit wider than the frame's inside; take in their edges.
      ChartBox box = drawn.areas[p];
      // This widens the box by 8 pixels on every side: x and y move back by 8, and width and
      // height grow by 16.
      box.x -= 8, box.y -= 8, box.width += 16, box.height += 16;
      // Each point must be a separate marker in its series' colour. Markers that overlap, or
      // another series drawn in the same colour inside the box, would change the count.
      EXPECT_EQ(regions_of(png, series_colour(panel.series[s].style), box),
                static_cast<int>(points_per_series[p][s]))
          << panel.title << ", " << panel.series[s].label;
    }
  }
  cairo_surface_destroy(png);
}

// Real runs of one virtual machine, a busy one between two quiet ones and a
// run of one per-second rate, after a record in the format before conditions.
const std::string conditions_history = FIXTURES "/conditions-history.jsonl";

TEST(ResultsCommand, ABusyRunIsNotComparedAndAVirtualMachineSaysItsHostIsUnseen) {
  ScratchFolder state;
  hold(state, read_file(conditions_history));
  const Outcome table = results_command(state, "");
  EXPECT_EQ(table.status, 0);
  // No skip note appears: the record in the older format, without conditions, is read rather than
  // treated as corrupt.
  EXPECT_EQ(table.err, "");
  // A busy run is not used as a base for comparison. The last row is compared with the 4,296 FPS
  // run, skipping the busy 2,221 FPS run between them: 4,512 / 4,296 = 1.050, which is +5.0%.
  EXPECT_EQ(table.out, R"(Machine vm: AMD EPYC, 2 processors, 23.5 GiB, kernel 6.18.44-fc-v1607
  Time (UTC)        Program       Measured             Result        Change     Interval  Notes
  2026-12-13 06:30  Glenwarp.elf  2.0 s, 1 thread   2,494 FPS         first  no interval  conditions unknown
  2026-12-13 06:42  Glenwarp.elf  1.1 s, 2 threads  2,047 FPS  not compared  no interval  busy: others took 1.67 of a processor
  2026-12-13 06:45  Glenwarp.elf  2.0 s, 1 thread   4,296 FPS  not compared  no interval  earlier run busy
  2026-12-13 06:45  Glenwarp.elf  2.1 s, 1 thread   2,221 FPS  not compared  no interval  busy: others took 0.60 of a processor
  2026-12-13 06:45  Glenwarp.elf  2.0 s, 1 thread   4,512 FPS       +5.0% ?  no interval  virtual machine: the host's load is unseen

? no interval: a run of fewer than six samples, or of samples so alike in a row that they are worth fewer, gives no interval of its median to judge by.
not compared: the runs' conditions differ (the notes say how) or a run was disturbed.
)");

  const Outcome json = results_command(state, " --json");
  EXPECT_EQ(json.status, 0);
  std::istringstream json_lines(json.out);
  const History history = read_history(json_lines);
  // The --json output is read back through read_history, so the flags are checked as the library
  // parses them, not as raw text.
  ASSERT_EQ(history.records.size(), 5u);
  EXPECT_TRUE(history.records[0].flags.empty());
  // The record with the 0.60 reason is the file's third, yet it is the table's fourth row, so the
  // table does not keep file order among the 06:45 runs.
  ASSERT_EQ(history.records[2].flags.size(), 2u);
  EXPECT_EQ(history.records[2].flags[0].name, "busy");
  EXPECT_EQ(history.records[2].flags[0].reason, "busy: others took 0.60 of a processor");

  const std::string picture = state.path + "/history.png";
  ASSERT_EQ(results_command(state, " --plot " + picture).status, 0);
  // The plan comes from the records read back from --json, which the assertions above show match
  // the file's five records.
  const HistoryPlot plan = plan_history_plot(history);
  ASSERT_EQ(plan.panels.size(), 1u);  // one panel, a series for each thread count
  cairo_surface_t* png = cairo_image_surface_create_from_png(picture.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  // A 12-pixel margin on every side takes in rings drawn around markers near the frame's edge.
  ChartBox box = plot_picture(plan).areas[0];
  box.x -= 12, box.y -= 12, box.width += 24, box.height += 24;
  // The two busy runs, at 2,047 and 2,221 FPS, should give two separate black regions. The count
  // holds only while nothing else drawn in pure black falls inside the widened box.
  EXPECT_EQ(regions_of(png, 0x000000, box), 2) << "a ring around each busy run";
  cairo_surface_destroy(png);
}

// Runs a few minutes apart, or only one, still get labelled times: the time
// axis runs over whole steps between labels around the runs.
TEST(ResultsPlot, TimeAxisSpansWholeLabelStepsAroundTheRuns) {
  // `step` is the expected distance between time labels in seconds: 60 is a minute, 900 is a
  // quarter hour, and 7 * 86400 is a week.
  struct Case {
    const char* name;
    std::vector<const char*> times;
    std::time_t step;
  };
  const Case cases[] = {
      {"one run", {"2026-12-12T19:24:27Z"}, 60},
      {"two runs within a minute", {"2026-12-12T19:24:07Z", "2026-12-12T19:24:27Z"}, 60},
      {"across a minute", {"2026-12-12T19:24:50Z", "2026-12-12T19:25:10Z"}, 60},
      {"an hour", {"2026-12-12T19:00:00Z", "2026-12-12T20:00:00Z"}, 900},
      {"three weeks", {"2026-11-20T10:00:00Z", "2026-12-11T10:00:00Z"}, 7 * 86400},
  };
  for (const Case& c : cases) {
    std::string lines;
    // Each record carries only a time, program, figure, unit and processor, which is enough for
    // read_history to accept it and for the planner to place it.
    for (const char* time : c.times)
      lines += std::string(R"({"time":")") + time +
               R"(","program":"Glenwarp.elf","figure":4010.5,"unit":"FPS","machine":{"processor":"P"}})" "\n";
    // Each case parses its own text, so the records of one case never mix with another's.
    std::istringstream in(lines);
    const History history = read_history(in);
    ASSERT_EQ(history.records.size(), c.times.size()) << c.name;
    const HistoryPlot plan = plan_history_plot(history);
    EXPECT_EQ(plan.time_step, c.step) << c.name;
    // Both ends are whole multiples of the step in Unix time. For one run at 19:24:27 with a 60 s
    // step, `first` is at most 19:24:00 and `last` is at least 19:25:00. Week multiples fall on
    // Thursdays at 00:00 UTC, because the Unix epoch began on a Thursday.
    EXPECT_EQ(plan.first % c.step, 0) << c.name;
    EXPECT_EQ(plan.last % c.step, 0) << c.name;
    EXPECT_LE(plan.first, history.records.front().time) << c.name;
    // `last` is strictly after the last run, so even a single run gets a span at least one step
    // long.
    EXPECT_GT(plan.last, history.records.back().time) << c.name;
  }
}

// The cases cover a missing file, an empty one, one holding only corrupt lines, and a folder in
// its place, each with several output modes.
TEST(ResultsCommand, EmptyCorruptAndUnreadableHistories) {
  struct Case {
    const char* name;
    std::function<void(const ScratchFolder&)> lay_out;
    const char* arguments;
    int status;
    std::string output;   // with FILE for the results file's path
    std::string errors;
  };
  const auto nothing = [](const ScratchFolder&) {};
  // This writes three lines: an unfinished object, an array that is valid JSON but not a record,
  // and a line of non-text bytes. The expected note counts all three as corrupt.
  const auto corrupt = [](const ScratchFolder& s) { hold(s, "{\"time\":\n[]\n\xff\xfe\n"); };
  const auto empty = [](const ScratchFolder& s) { hold(s, ""); };
  // create_directories also makes the quorvist parent folder, leaving a directory exactly where
  // the results file would be.
  const auto a_folder = [](const ScratchFolder& s) { fs::create_directories(results_of(s)); };
  // A missing or empty history is not an error for the table, --json or --since, and each exits 0.
  // --plot with nothing to draw exits 1, as does a folder that cannot be read as a file.
  const Case cases[] = {
      {"no file yet", nothing, "", 0, "No results recorded yet in FILE.\n", ""},
      {"an empty file", empty, "", 0, "No results recorded yet in FILE.\n", ""},
      {"no file, json", nothing, " --json", 0, "", ""},
      {"no file, since", nothing, " --since 2025-01-01", 0, "Nothing recorded since 2025-01-01 00:00:00 UTC.\n", ""},
      {"no file, plot", nothing, " --plot x.png", 1, "", "quorvist-results: nothing to plot: no results in FILE\n"},
      {"only corrupt lines", corrupt, "", 0, "No results recorded yet in FILE.\n",
       "quorvist-results: skipped 3 corrupt lines of FILE\n"},
      {"only corrupt lines, json", corrupt, " --json", 0, "", "quorvist-results: skipped 3 corrupt lines of FILE\n"},
      {"a folder in its place", a_folder, "", 1, "", "quorvist-results: cannot read FILE: Is a directory\n"},
  };
  for (const Case& c : cases) {
    // Each failure inside the loop is tagged with the case's name.
    SCOPED_TRACE(c.name);
    ScratchFolder state;
    c.lay_out(state);
    const Outcome outcome = results_command(state, c.arguments);
    // Only the first FILE is replaced, which is enough because each expected text holds at most
    // one. The text is taken by value, so the replacement works on a copy.
    const auto with_file = [&](std::string text) {
      const size_t at = text.find("FILE");
      return at == std::string::npos ? text : text.replace(at, 4, results_of(state));
    };
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out, with_file(c.output));
    EXPECT_EQ(outcome.err, with_file(c.errors));
  }
}

TEST(ResultsCommand, PlotThatCannotBeWrittenSaysWhy) {
  ScratchFolder state;
  hold(state, read_file(fixture_history));
  // The parent folder "missing" does not exist. The error shows that the command does not create
  // it and reports the errno text instead.
  const Outcome outcome = results_command(state, " --plot " + state.path + "/missing/plot.png");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("cannot write " + state.path + "/missing/plot.png: No such file or directory"),
            std::string::npos)
      << outcome.err;
  // A full disk, through a link, so that nothing the program does can touch the device itself.
  const std::string full_disk = state.path + "/full.png";
  // Writes to /dev/full fail with "No space left on device" on Linux, so the link lets the test
  // see how a failed write is reported.
  fs::create_symlink("/dev/full", full_disk);
  const Outcome full = results_command(state, " --plot " + full_disk);
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("cannot write " + full_disk + ": No space left on device"), std::string::npos)
      << full.err;
  // The test fails if the program removes or replaces the link while handling the failed write.
  EXPECT_TRUE(fs::is_symlink(full_disk)) << "the device's link was removed";
}

// Whatever the page or the plot is written over, a failed write leaves it
// as it was and says why; a link is written through to the file it names.
TEST(ResultsCommand, WritesLeaveWhatTheyDidNotMake) {
  // Each case lays out a different kind of thing at the output path, then checks the exit status
  // and the reported cause.
  struct Case {
    const char* name;
    bool needs_root;
    std::function<std::string(const ScratchFolder&)> make;  // returns the shell's prefix
    int status;
    const char* error;  // the cause told, "" for none
  };
  const Case cases[] = {
      {"a device that fails every write (a copy of /dev/full)", true,
       [](const ScratchFolder& s) {
         // mknod makes a character device node at `out` and needs root. EXPECT is used instead of
         // ASSERT because gtest's ASSERT macros need a void return, and this lambda returns a
         // string.
         EXPECT_EQ(mknod(s.file("out").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0) << std::strerror(errno);
         return std::string();
       },
       1, "No space left on device"},
      {"an existing file beyond the file size limit", false,
       [](const ScratchFolder& s) {
         write_file(s.file("out"), "what was there");
         // The shell prefix sets a file size limit before env and the program start, so writing a
         // full page or picture goes past it and fails with "File too large".
         return std::string("ulimit -f 1; ");
       },
       1, "File too large"},
      {"a link to a file", false,
       [](const ScratchFolder& s) {
         write_file(s.file("target"), "what was there");
         // The relative target is resolved against the link's own folder, so the link names the
         // scratch folder's `target`.
         fs::create_symlink("target", s.file("out"));
         return std::string();
       },
       0, ""},
  };
  // Both writing options, the HTML page and the PNG plot, are run against every case.
  for (const char* option : {" --html ", " --plot "}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(option) + c.name);
      // The device case is skipped with a printed note when the test does not run as root, rather
      // than failing.
      if (c.needs_root && geteuid() != 0) {
        std::printf("skipped (making a device node needs root): %s%s\n", option, c.name);
        continue;
      }
      ScratchFolder state;
      hold(state, read_file(fixture_history));
      const std::string prefix = c.make(state);
      struct stat before {};
      // lstat does not follow links, so `before` describes the link itself in the link case. Every
      // case makes `out`, so this call has something to describe.
      lstat(state.file("out").c_str(), &before);
      const Outcome outcome = run_shell(prefix + "env -u SUDO_UID -u SUDO_USER XDG_STATE_HOME=" + state.path + " " +
                                        QUORVIST_RESULTS_PATH + option + state.file("out"));
      EXPECT_EQ(outcome.status, c.status) << outcome.err;
      if (*c.error != '\0') {
        EXPECT_NE(outcome.err.find("quorvist-results: cannot write " + state.file("out") + ": " + c.error + "\n"),
                  std::string::npos)
            << outcome.err;
      }
      struct stat after {};
      // The output path must still exist after the run, whether the write succeeded or failed.
      ASSERT_EQ(lstat(state.file("out").c_str(), &after), 0) << "removed";
      // The file type must not change: a device stays a device, a link stays a link, and a regular
      // file is not swapped for something else.
      EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
      // Only the size-limit case has a regular file here. Its failed write must leave the old
      // contents whole, not truncated or partly written.
      if (S_ISREG(before.st_mode)) {
        EXPECT_EQ(read_file(state.file("out")), "what was there");
      }
      // In the link case the output went through the link, so the target's old text is gone while
      // the link stays, as checked above.
      if (S_ISLNK(before.st_mode)) {
        EXPECT_NE(read_file(state.file("target")), "what was there");
      }
    }
  }
}

// Every shape of record ever written shows in every view, and --json gives
// each back as it was, fields this version does not know included.
TEST(ResultsCommand, EveryRecordShapeShowsInEveryView) {
  // The ten fixture lines each use a different record layout.
  ScratchFolder state;
  const std::string shapes = read_file(std::string(FIXTURES) + "/record-shapes.jsonl");
  hold(state, shapes);
  // The last entry names the user's own file twice as explicit file arguments, which selects the
  // view for several files.
  for (const std::string& arguments :
       {std::string(), " --html " + state.file("page.html"), " --plot " + state.file("plot.png"),
        std::string(" --since 2025-01-01"), " " + results_of(state) + " " + results_of(state)}) {
    const Outcome outcome = results_command(state, arguments);
    EXPECT_EQ(outcome.status, 0) << arguments << "\n" << outcome.err;
    // No layout is skipped or warned about in any view, so every shape must be readable.
    EXPECT_EQ(outcome.err, "") << arguments;
  }
  const Outcome json = results_command(state, " --json");
  ASSERT_EQ(json.status, 0);
  std::istringstream given(json.out), held(shapes);
  std::string given_line, held_line;
  size_t lines = 0;
  // The output is compared line by line against the fixture. Lines printed beyond the fixture's
  // count are not compared.
  while (std::getline(held, held_line)) {
    ASSERT_TRUE(std::getline(given, given_line));
    EXPECT_EQ(nlohmann::ordered_json::parse(given_line), nlohmann::ordered_json::parse(held_line));
    ++lines;
  }
  // The fixture holds exactly ten records, so reading stops after ten comparisons.
  EXPECT_EQ(lines, 10u);
  // The exact text shows the trace is written back compactly, with no spaces between its numbers.
  EXPECT_NE(json.out.find(R"("trace":[[0,4600,55]])"), std::string::npos);
}

// Runs of the newest records (an interval, energy, a trace, Ostravel's
// engine): each view shows the interval and the work per joule in the same
// words, and says where the counters were closed to the run.
TEST(ResultsCommand, IntervalAndEnergyInEveryView) {
  ScratchFolder state;
  hold(state, read_file(std::string(FIXTURES) + "/measured-desk.jsonl"));
  const std::string page = state.file("page.html"), metrics = state.file("metrics.prom");
  // A single run writes both the HTML page and the Prometheus metrics file.
  ASSERT_EQ(results_command(state, " --html " + page + " --prometheus " + metrics).status, 0);
  // Index 0 is the table, 1 is --since, 2 is the several-file view, 3 is the page and 4 is CSV.
  // Later checks select views by these positions.
  const std::string views[] = {results_command(state, "").out, results_command(state, " --since 2025-01-01").out,
                               results_command(state, " " + results_of(state) + " " + results_of(state)).out,
                               read_file(page), results_command(state, " --csv").out};
  for (const std::string& view : views)
    for (const char* words : {"±0.4%", "no interval", "615 factorizations per joule", "2,400 J per million digits"})
      EXPECT_NE(view.find(words), std::string::npos) << words << "\n" << view;
  // The views of every run; the others show each machine's latest.
  for (const std::string* view : {&views[0], &views[1], &views[4]})
    EXPECT_NE(view->find("energy counters are readable by root only"), std::string::npos) << *view;
  // The table, --since, several-file and page views show the slower change; the CSV view is not
  // checked for it.
  for (const std::string* view : {&views[0], &views[1], &views[2], &views[3]})
    EXPECT_NE(view->find("-12.0% slower"), std::string::npos) << *view;
  // The page draws the course of each machine's latest run of each kind: the
  // desk's slower Glenwarp.elf run and its Ostravel run, and the per-core run.
  size_t traces = 0;
  // After each match, `at` moves one character on, so the next search starts past the match just
  // counted.
  for (size_t at = 0; (at = views[3].find("<figure class=\"trace\">", at)) != std::string::npos; ++at) ++traces;
  EXPECT_EQ(traces, 3u);
  // Each processor of the per-core run shows the interval its record keeps.
  for (const std::string* view : {&views[0], &views[3]})
    for (const char* words : {"±28%", "±2.4%"}) EXPECT_NE(view->find(words), std::string::npos) << words << "\n" << *view;
  // The page names the run behind the drawn course by its time and figure.
  EXPECT_NE(views[3].find("at 2025-12-13 06:26 (35,190 FPS), its course"), std::string::npos);
  const std::string prometheus = read_file(metrics);
  EXPECT_NE(prometheus.find("# TYPE quorvist_run_energy_joules gauge"), std::string::npos) << prometheus;
  // The label set ends a line followed by the gauge's value, 343.2 joules, and a newline.
  EXPECT_NE(prometheus.find("program=\"Glenwarp.elf\",setting=\"Glenwarp.elf, one thread per processor\"} 343.2\n"),
            std::string::npos)
      << prometheus;
}

// A run of too few samples has no interval to show: every view says so in the
// same words instead of a "0.0%" that would read as a steady figure.
TEST(ResultsCommand, TooFewSamplesShowNoIntervalInAnyView) {
  ScratchFolder state;
  // The record has one sample, a spread of 0.0 and its own "no noise estimate" flag; none of these
  // may reach the views as a figure or a note.
  const std::string one_sample =
      R"({"time":"2025-01-02T10:00:00Z","program":"Glenwarp.elf","version":"1.0.0","measured":{"threads":2,"seconds":1.0,"factored":1800},"figure":1800.0,"unit":"FPS","best":1800.0,"median":1800.0,"mean":1800.0,"spread":0.0,"noisy":false,"samples":[1800.0],"flags":[{"flag":"no noise estimate","reason":"no noise estimate: one sample only"}],"machine":{"host":"box","processor":"P","processors":2}})"
      "\n";
  hold(state, one_sample);
  const std::string page = state.file("page.html");
  ASSERT_EQ(results_command(state, " --html " + page).status, 0);
  const std::string views[] = {results_command(state, "").out,
                               results_command(state, " " + results_of(state) + " " + results_of(state)).out,
                               read_file(page), results_command(state, " --csv").out};
  // Every view uses the shared no_interval_text, so all views word the missing interval the same
  // way.
  for (const std::string& view : views) {
    EXPECT_NE(view.find(no_interval_text), std::string::npos) << view;
    EXPECT_EQ(view.find("0.0%"), std::string::npos) << view;
    // The record's own flag text is not shown, so the missing interval is stated once, in the
    // shared words.
    EXPECT_EQ(view.find("no noise estimate"), std::string::npos) << view;
  }
  std::istringstream in(one_sample);
  const HistoryPlot plot = plan_history_plot(read_history(in));
  ASSERT_EQ(plot.panels.size(), 1u);
  // at() throws if the series or point is missing, which also fails the test. `interval` must be
  // empty for a single sample.
  EXPECT_FALSE(plot.panels[0].series.at(0).points.at(0).interval) << "an interval drawn for one sample";
}

TEST(ResultsCommand, ArgumentsHelpAndVersion) {
  struct Case {
    const char* arguments;
    int status;
    const char* output_part;  // on standard output
    const char* error_part;   // on standard error
  };
  // Argument mistakes exit 2 and print nothing on standard output; each such message also carries
  // the usage text, as checked below. Two output modes together, or help with version, count as
  // too many arguments, while a repeated --html has its own message.
  const Case cases[] = {
      {" --help", 0, "usage: " QUORVIST_RESULTS_PATH " [--json | --csv | --since TIME] [--plot FILE.png]", ""},
      {" -h", 0, "the machine of the\n                    first FILE", ""},
      {" -h", 0, "--since TIME", ""},
      {" --version", 0, "quorvist-results (Quorvist benchmark suite) " QUORVIST_VERSION "\n", ""},
      {" --table", 2, "", "unknown argument \"--table\""},
      {" --plot", 2, "", "--plot needs a FILE.png"},
      {" --since", 2, "", "--since needs a TIME"},
      {" --since yesterday", 2, "", "not \"yesterday\""},
      {" --since 2025-13-01", 2, "", "not \"2025-13-01\""},
      {" --json --json", 2, "", "too many arguments"},
      {" --help --version", 2, "", "too many arguments"},
      {" --csv --json", 2, "", "too many arguments"},
      {" --html a.html --html b.html", 2, "", "--html twice"},
      {" --prometheus", 2, "", "--prometheus needs a FILE"},
      {" --baseline", 2, "", "--baseline needs a NAME"},
  };
  // One state folder serves every case, since no case should write into it.
  ScratchFolder state;
  for (const Case& c : cases) {
    const Outcome outcome = results_command(state, c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.arguments;
    if (*c.output_part == '\0') EXPECT_EQ(outcome.out, "") << c.arguments;
    else EXPECT_NE(outcome.out.find(c.output_part), std::string::npos) << c.arguments << ": " << outcome.out;
    if (*c.error_part == '\0') {
      EXPECT_EQ(outcome.err, "") << c.arguments;
    } else {
      EXPECT_NE(outcome.err.find(c.error_part), std::string::npos) << c.arguments << ": " << outcome.err;
      EXPECT_NE(outcome.err.find("usage: "), std::string::npos) << c.arguments;
    }
  }
  // Argument handling, help and version must not create the program's state folder.
  EXPECT_FALSE(fs::exists(state.path + "/quorvist")) << "asking for help made the folder";
}

// The trailing slash lets file names be appended directly.
const std::string many = FIXTURES "/many/";

// Two machines' files (one written here, one copied with another machine's
// block, a newer version and a field this one does not know): a table per
// program and settings with a row per machine, whichever order they come in.
TEST(ResultsCommand, ManyFilesGiveOneRowPerMachine) {
  ScratchFolder state;
  // Two explicit files: the command reads these instead of the user's own history.
  const Outcome outcome = results_command(state, " " + many + "this-vm.jsonl " + many + "other-vm.jsonl");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  // Both hosts are named "vm", so rows tell machines apart by id. Each ratio is against the
  // baseline, for example 66,767 / 80,443 = 0.830, giving 0.83×. Per core, 1,112 / 1,290 = 0.862,
  // which puts the lowest 13.8% below the highest.
  EXPECT_EQ(outcome.out, R"(Machines
  vm (id 3f9e1b7c)  Intel(R) Xeon(R) Platinum 8481C CPU @ 2.70GHz, 2 processors, 7.8 GiB, kernel 6.1.0-27-cloud-amd64
  vm (id ca5800e3)  AMD EPYC, 2 processors, 23.5 GiB, kernel 6.18.44-fc-v1607

Femsorid.elf, YMM copy, best of the copies, one thread per processor (MB/s)
  Machine           Time (UTC)        Measured                                    Result  Change     Interval  Notes
  vm (id 3f9e1b7c)  2026-12-12 21:46  best of 3 copies of 64 MiB, 2 threads  66,767 MB/s   first  no interval  noisy; busy; virtual machine
  vm (id ca5800e3)  2026-12-13 06:16  best of 3 copies of 64 MiB, 2 threads  80,443 MB/s   first  no interval  noisy; busy; virtual machine

Glenwarp.elf, one processor at a time (mean) (FPS)
  Machine           Time (UTC)        Measured                                Result  Change     Interval  Notes
  vm (id 3f9e1b7c)  2026-12-12 21:46  one processor at a time, 0.5 s each  1,201 FPS   first  no interval  busy; virtual machine
  vm (id ca5800e3)  2026-12-13 06:16  one processor at a time, 0.5 s each  1,447 FPS   first  no interval  busy; virtual machine

Glenwarp.elf, one thread per processor (FPS)
  Machine           Time (UTC)        Measured             Result  Change     Interval  Notes
  vm (id 3f9e1b7c)  2026-12-12 21:46  1.0 s, 2 threads  1,467 FPS   first  no interval  busy; virtual machine
  vm (id ca5800e3)  2026-12-13 06:16  1.0 s, 2 threads  1,768 FPS   first  no interval  busy; virtual machine

Against the baseline, vm (id ca5800e3): each machine's latest run that nothing disturbed, else its latest, flagged.
  Femsorid.elf, YMM copy, best of the copies, one thread per processor (MB/s)
    vm (id 3f9e1b7c)  66,767 MB/s  0.83×  noisy; busy; virtual machine
    vm (id ca5800e3)  80,443 MB/s  1.00×  noisy; busy; virtual machine
  Glenwarp.elf, one processor at a time (mean) (FPS)
    vm (id 3f9e1b7c)  1,201 FPS  0.83×  busy; virtual machine
    vm (id ca5800e3)  1,447 FPS  1.00×  busy; virtual machine
  Glenwarp.elf, one thread per processor (FPS)
    vm (id 3f9e1b7c)  1,467 FPS  0.83×  busy; virtual machine
    vm (id ca5800e3)  1,768 FPS  1.00×  busy; virtual machine
Overall against vm (id ca5800e3)
  vm (id 3f9e1b7c)  0.83× the baseline, the geometric mean of 2 figures (lowest 0.83×, highest 0.83×)

Per-core run of 2026-12-12 21:46 UTC on vm (id 3f9e1b7c): Intel(R) Xeon(R) Platinum 8481C CPU @ 2.70GHz, 2 processors, 7.8 GiB, one processor at a time, 0.5 s each, the first
  Processor  Core  Type     Result     Interval
          0  0-1         1,290 FPS  no interval
          1  0-1         1,112 FPS  no interval
  highest: processor 0, 1,290 FPS; lowest: processor 1, 1,112 FPS (13.8% below)

Per-core run of 2026-12-13 06:16 UTC on vm (id ca5800e3): AMD EPYC, 2 processors, 23.5 GiB, one processor at a time, 0.5 s each, the first
  Processor  Core  Type     Result     Interval
          0  0           1,554 FPS  no interval
          1  1           1,339 FPS  no interval
  highest: processor 0, 1,554 FPS; lowest: processor 1, 1,339 FPS (13.8% below)
)");
  // The first file's machine is the baseline: the one place where the order matters.
  const auto without_ratios = [](const std::string& out) { return out.substr(0, out.find("Against the baseline")); };
  // This takes the text from "Overall against" up to the next blank line, which is the one part
  // that depends on file order.
  const auto overall = [](const std::string& out) {
    const size_t at = out.find("Overall against");
    return out.substr(at, out.find("\n\n", at) - at);
  };
  // The overall line is also checked on its own, giving a short reference to compare the other
  // orders against.
  EXPECT_EQ(overall(outcome.out), "Overall against vm (id ca5800e3)\n"
                                  "  vm (id 3f9e1b7c)  0.83× the baseline, the geometric mean of 2 figures "
                                  "(lowest 0.83×, highest 0.83×)");
  struct Order {
    const char* files;
    const char* overall;
  };
  // Naming a file a second time must add no rows and change nothing, so nullptr here means the
  // same overall line. Reversing the order makes the other machine the baseline, for example
  // 80,443 / 66,767 = 1.205, giving 1.20×.
  const Order orders[] = {
      {"this-vm.jsonl other-vm.jsonl this-vm.jsonl", nullptr},
      {"other-vm.jsonl this-vm.jsonl",
       "Overall against vm (id 3f9e1b7c)\n"
       "  vm (id ca5800e3)  1.20× the baseline, the geometric mean of 2 figures (lowest 1.20×, highest 1.20×)"},
  };
  for (const Order& order : orders) {
    std::string arguments;
    std::istringstream names(order.files);
    // The file names are split on spaces and each is put under the many folder.
    for (std::string name; names >> name;) arguments += " " + many + name;
    const std::string out = results_command(state, arguments).out;
    EXPECT_EQ(without_ratios(out), without_ratios(outcome.out)) << order.files;
    // Everything before the ratios must match whatever the order; only the overall line may
    // differ.
    EXPECT_EQ(overall(out), order.overall ? order.overall : overall(outcome.out)) << order.files;
  }
  // Explicit files replace the user's own history entirely: it is neither read nor created.
  EXPECT_FALSE(fs::exists(results_of(state))) << "the user's own file was read or made";

  // A file named that is not there is a mistake, not an empty history.
  const Outcome missing = results_command(state, " " + many + "this-vm.jsonl " + state.file("lab.jsonl"));
  // A named file that is missing stops the run with status 1 before any output.
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "quorvist-results: cannot read " + state.file("lab.jsonl") + ": No such file or directory\n");
}

// Records as another machine's user could make them by hand.
const std::string hostile_records =
    R"({"time":"2025-01-02T10:00:00Z","program":"Glenwarp.elf","measured":{"threads":2},"figure":4000,"unit":"FPS","machine":{"host":"\u001b[2J\u001b]0;owned\u0007<script>alert(1)</script>","processor":"P & Q","processors":2}})" "\n"
    R"({"time":"2025-01-03T10:00:00Z","program":"Glenwarp.elf","measured":{"threads":2},"figure":1e308,"unit":"FPS","machine":{"host":"h","processor":"P","processors":2}})" "\n"
    R"({"time":"2025-01-04T10:00:00Z","program":"Glenwarp.elf","measured":{"threads":2},"figure":-5,"unit":"FPS","machine":{"host":"h","processor":"P","processors":2}})" "\n";

// The first record is shown, since its host text is checked below, so the two lines skipped are
// the ones with figures of 1e308 and -5.
TEST(ResultsCommand, OtherMachinesTextsAreShownNotObeyed) {
  ScratchFolder state;
  write_file(state.file("theirs.jsonl"), hostile_records);
  // These records are read as an explicit file argument, the way another machine's file would be
  // given.
  const Outcome table = results_command(state, " " + state.file("theirs.jsonl"));
  EXPECT_EQ(table.status, 0);
  EXPECT_EQ(table.err, "quorvist-results: skipped 2 corrupt lines of " + state.file("theirs.jsonl") + "\n");
  // No raw escape or bell byte reaches standard output, so the terminal cannot act on them.
  EXPECT_EQ(table.out.find('\x1b'), std::string::npos) << table.out;
  EXPECT_EQ(table.out.find('\x07'), std::string::npos) << table.out;
  // Control characters appear as visible \x escapes while the rest of the text stays as it was.
  EXPECT_NE(table.out.find(R"(\x1b[2J\x1b]0;owned\x07<script>)"), std::string::npos) << table.out;
  // The same in the user's own history, and in what --json gives back.
  hold(state, hostile_records);
  // The user's own file gets the same treatment as an explicit file.
  const Outcome own = results_command(state, "");
  EXPECT_EQ(own.out.find('\x1b'), std::string::npos) << own.out;
  EXPECT_EQ(own.err, skipped_note(state, "2 corrupt lines"));
  const Outcome json = results_command(state, " --json");
  EXPECT_EQ(json.out.find('\x1b'), std::string::npos) << json.out;
  EXPECT_NE(json.out.find(R"(\u001b[2J)"), std::string::npos) << json.out;

  const std::string page = state.file("page.html");
  // The page is built from the user's history plus the other file, so both sources pass through
  // the HTML output.
  ASSERT_EQ(results_command(state, " --html " + page + " " + state.file("theirs.jsonl")).status, 0);
  const std::string html = read_file(page);
  // Markup in a host name is written as entities, so the page contains no script tag of its own.
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find('\x1b'), std::string::npos);
  EXPECT_NE(html.find(R"(\x1b[2J\x1b]0;owned\x07&lt;script&gt;alert(1)&lt;/script&gt;)"), std::string::npos);
  // A bare ampersand in the processor name becomes &amp;.
  EXPECT_NE(html.find("P &amp; Q"), std::string::npos);
  // Nothing to fetch: no sources, links, style imports or URLs.
  for (const char* fetch : {"src=", "href=", "url(", "@import", "<link"})
    EXPECT_EQ(html.find(fetch), std::string::npos) << fetch;
}

// The output says only what it shows: the "~" note only under a "~", and no
// empty plot where no run finished.
TEST(ResultsCommand, SaysOnlyWhatItShows) {
  // %D, %C and %F are placeholders for the day digit, the complete flag and the figure. Every
  // figure field, including all six samples, takes the same value.
  const std::string run =
      R"({"time":"2025-01-0%DT10:00:00Z","program":"Ostravel","measured":{"digits":1000,"complete":%C},"figure":%F,"unit":"DPS","best":%F,"median":%F,"mean":%F,"spread":0.01,"samples":[%F,%F,%F,%F,%F,%F],"machine":{"processor":"P"}})";
  const auto line = [&](const char* day, const char* complete, const char* figure) {
    std::string text = run;
    // Each placeholder is replaced at every place it occurs, until none of that placeholder is
    // left.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"%D", day}, {"%C", complete}, {"%F", figure}})
      for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    return text + "\n";
  };
  struct Case {
    const char* name;
    std::string history;
    bool noise_note;
  };
  // 1,000 against 2,000 is far apart, while 1,000 against 1,005 is only +0.5%, which is expected
  // to fall within the intervals; a single run has nothing to compare.
  const Case cases[] = {
      {"far apart", line("1", "true", "1000") + line("2", "true", "2000"), false},
      {"within the noise", line("1", "true", "1000") + line("2", "true", "1005"), true},
      {"one run", line("1", "true", "1000"), false},
  };
  for (const Case& c : cases) {
    ScratchFolder state;
    hold(state, c.history);
    const std::string out = results_command(state, "").out;
    // The "~" footnote and a " ~" mark in a row must appear together or not at all.
    EXPECT_EQ(out.find("~ within the intervals") != std::string::npos, c.noise_note) << c.name << "\n" << out;
    EXPECT_EQ(out.find(" ~") != std::string::npos, c.noise_note) << c.name << "\n" << out;
  }
  ScratchFolder state;
  // Both runs are incomplete, so no run finished and there is nothing to plot.
  hold(state, line("1", "false", "5") + line("2", "false", "12"));
  const Outcome plot = results_command(state, " --plot " + state.file("p.png"));
  EXPECT_EQ(plot.status, 1);
  // The failure names the history file and says that no run in it finished.
  EXPECT_EQ(plot.err, "quorvist-results: nothing to plot: no run in " + results_of(state) + " finished\n");
  // A failed plot leaves no picture file behind.
  EXPECT_FALSE(fs::exists(state.file("p.png")));
}

// Every series of a panel (machines, thread counts asked for) has a colour
// and marker of its own; one thread per processor is one series whatever the
// count.
TEST(ResultsPlot, EverySeriesOfAPanelHasItsOwnLook) {
  // Three hosts times three thread counts gives nine synthetic records, all at the same time.
  std::string lines;
  for (const char* host : {"a", "b", "c"})
    for (const char* threads : {"1", "2", "4"})
      lines += std::string(R"({"time":"2025-01-02T10:00:00Z","program":"Glenwarp.elf","measured":{"threads":)") +
               threads + R"(},"figure":4000,"unit":"FPS","machine":{"host":")" + host + R"(","processor":"P"}})" "\n";
  // The two many files are added, bringing in two virtual machines and their per-core runs.
  std::istringstream in(lines + read_file(many + "this-vm.jsonl") + read_file(many + "other-vm.jsonl"));
  const HistoryPlot plan = plan_history_plot(read_history(in));
  for (const PlotPanel& panel : plan.panels) {
    // Each look is a pair of colour and marker; emplace returns false for a pair already seen,
    // which fails the check.
    std::set<std::pair<uint32_t, MarkerShape>> looks;
    for (const PlotSeries& series : panel.series)
      EXPECT_TRUE(looks.emplace(series_colour(series.style), series_marker(series.style)).second)
          << panel.title << ": " << series.label;
  }
  // The synthetic and copied records together fill three panels.
  ASSERT_EQ(plan.panels.size(), 3u);
  // The first panel is expected to hold five series.
  EXPECT_EQ(plan.panels[0].series.size(), 3u + 2u);
  // The latest per-core run of each machine, as bars.
  ASSERT_EQ(plan.core_panels.size(), 2u);
  // Each of the two machines has two processors, so its per-core panel has two bars.
  for (const CoreBarPanel& bars : plan.core_panels) EXPECT_EQ(bars.bars.size(), 2u) << bars.title;
}

}  // namespace
