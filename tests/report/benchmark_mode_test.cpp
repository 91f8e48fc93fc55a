/*
 * Tests run_benchmark_mode on a headless display with a scripted shell. BenchmarkScreen builds the
 * state the start-up hands over, and ScriptedTools answers each shell command by writing the log
 * that tool would leave. Each test then checks the commands sent, the pointer shapes and moves,
 * the variables read back and the pixels drawn. The last test swaps the script for a real sh
 * running tools inside folders whose names hold shell metacharacters, so quoting is checked end to
 * end. In every case a fresh ScratchFolder and BenchmarkScreen come first, then on_shell is set,
 * then the run.
 */
#include "frontend/report/benchmark_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/report/command_line_fixtures.h"
#include "frontend/display/display.h"
#include "frontend/display/font_file.h"
#include "tests/support/files.h"
#include "frontend/platform/headless_platform.h"
#include "tests/report/report_oracle.h"
#include "tests/support/run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/stand_ins.h"

namespace report {
namespace {

using display::Display;
using platform::HeadlessPlatform;
using raster::Image;
using platform::PointerShape;
using namespace support;

const char mono_font[] = REPORT_FONT_SOURCE;
// The source picture is cleared to this colour and the canvas starts as a copy of it, so every
// pixel the report leaves alone still holds this value.
constexpr uint32_t backdrop = 0xFF2A5C8E;

// The state as the start-up hands it over: a 1,344 x 700 canvas showing the
// picture from row 777 on, the report font selected on it.
struct BenchmarkScreen {
  HeadlessPlatform platform;
  Display d{platform};
  state::State s;
  std::unique_ptr<raster::Font> oracle_font;  // nullptr: the built-in font
  // A snapshot of the source picture before the run, so the test can tell which of its pixels the
  // run changed.
  Image picture_before;

  BenchmarkScreen(const std::string& dir, bool truetype) {
    platform.directory = dir;
    // PSPLIKE carries the folder with a trailing slash; the command lines are built from it, as
    // the fixture's "<parent>/bench/Quorvist.log" paths show.
    s.PSPLIKE = dir + "/";
    s.BENCHMARKMODE = 1;
    s.FNTSZ = 32;
    // The picture is 1,600 rows tall, taller than the 700-row canvas, so only the band the window
    // shows may change.
    s.SOURCE_HANDLE = d.create_image(1344, 1600);
    d.select_destination(s.SOURCE_HANDLE);
    d.set_background(backdrop);
    d.clear();
    s.DEST_HANDLE = d.create_image(1344, 700);
    d.make_screen(s.DEST_HANDLE);
    // End positions are inclusive: 1343 and 699 are the last column and row of the 1,344 x 700
    // canvas, and 1599 is the last row of the picture.
    s.TRG_HORIZONTALENDPOS = 1343;
    s.TRG_VERTICALENDPOS = 699;
    s.SRC_HORIZONTALENDPOS = 1343;
    s.SRC_VERTICALENDPOS = 1599;
    // SY1 is the top picture row shown; the copy below takes rows 777 to 777 + 699 = 1,476
    // inclusive, exactly 700 rows for the canvas.
    s.SY1 = 777;
    d.copy(s.SOURCE_HANDLE, raster::Rect{0, 777, 1343, 777 + 699}, s.DEST_HANDLE,
           raster::Rect{0, 0, 1343, 699});
    picture_before = *d.image(s.SOURCE_HANDLE);
    // With truetype the report font is loaded twice: into the display for drawing, and on its own
    // for the oracle to measure with. Without it FNTHANDLET is -1 and oracle_font stays nullptr,
    // which the oracle takes as the built-in font.
    if (truetype) {
      s.FNTHANDLET = d.load_font(mono_font, 32);
      d.select_font(s.FNTHANDLET);
      std::string reason;
      oracle_font = display::load_font_file(mono_font, 32, reason);
    } else {
      s.FNTHANDLET = -1;
    }
  }

  const Image& canvas() { return *d.image(s.DEST_HANDLE); }
};

// Fourteen lines in the order the probe commands run: five dmidecode lines, each led by a tab,
// then nine lscpu lines.
const char fourteen_probe_lines[] =
    "\tFamily: Fakebook Family\n"
    "\tProduct Name: Fakebook 14\n"
    "\tType: DDR5\n"
    "\tManufacturer: Samsung\n"
    "\tConfigured Memory Speed: 4800 MT/s\n"
    "Model name:                      Fakon Core i7-1165G7 @ 2.80GHz\n"
    "Thread(s) per core:              2\n"
    "Core(s) per socket:              4\n"
    "Socket(s):                       1\n"
    "CPU max MHz:                     4700.0000\n"
    "L1d cache:                       192 KiB (4 instances)\n"
    "L1i cache:                       128 KiB (4 instances)\n"
    "L2 cache:                        5 MiB (4 instances)\n"
    "L3 cache:                        12 MiB (1 instance)\n";

// Plays the tools: the last probe leaves `probe_log`, each benchmark leaves its
// output (or, when it cannot start, the empty log the shell's ">" made).
struct ScriptedTools {
  // log is the one path every tool writes to; the other three are the contents written for the
  // matching commands.
  std::string log, probe_log, bandwidth_output, factorization_output;
  // The probe lines are written only when the "L3 cache" command runs, the last of the fourteen
  // probes, so the whole probe log appears at once. Commands that match none of the patterns write
  // nothing.
  void operator()(const std::string& command) const {
    if (command.find("L3 cache") != std::string::npos) write_file(log, probe_log);
    // Both bandwidth builds get the same output, so a case may pick either build without a
    // different script.
    if (command.find("Femsorid.elf") != std::string::npos ||
        command.find("Ruvalto.elf") != std::string::npos)
      write_file(log, bandwidth_output);
    if (command.find("Glenwarp.elf") != std::string::npos) write_file(log, factorization_output);
  }
};

TEST(BenchmarkMode, WholeRunOnTheHeadlessDisplay) {
  struct Case {
    const char* name;
    const char* folder;
    const std::vector<std::string>* commands;
    bool truetype;
  };
  // The third case puts a blank and an apostrophe in the folder name, so every path must come out
  // single-quoted, with the apostrophe written as '\''.
  const Case cases[] = {
      {"report font", "bench", &plain_folder_commands, true},
      {"built-in font", "bench", &plain_folder_commands, false},
      {"a blank and a quote in the folder's name", "Joe's Bench", &quoted_folder_commands, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    const std::string dir = scratch.folder(c.folder);
    BenchmarkScreen screen(dir, c.truetype);
    // The log path must be the one the run reads: the folder plus Quorvist.log.
    screen.platform.on_shell = ScriptedTools{
        dir + "/Quorvist.log", fourteen_probe_lines,
        "Femsorid: YMM bandwidth test\nYMM observed memory bandwidth: 23456.78 MB/s\n",
        "Glenwarp\r\nFactorizations per second: 987654\r\n"};

    run_benchmark_mode(screen.d, screen.s);

    // under() puts the scratch path in for <parent>, so all seventeen lines must match the fixture
    // byte for byte.
    EXPECT_EQ(screen.platform.shell_commands, under(scratch.path, *c.commands));
    EXPECT_TRUE(screen.platform.failures.empty());

    // The wait pointer is shown while the run works and the default one is restored at its end.
    EXPECT_EQ(screen.platform.pointer_shapes,
              (std::vector<PointerShape>{PointerShape::Wait, PointerShape::Default}));
    ASSERT_EQ(screen.platform.pointer_moves.size(), 3u);
    const std::pair<int, int> moves[] = {{479, 550}, {839, 585}, {1110, 671}};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(screen.platform.pointer_moves[i].x, moves[i].first) << i;
      EXPECT_EQ(screen.platform.pointer_moves[i].y, moves[i].second) << i;
    }

    // L2 and L3 come from the third and fourth log lines without the tab they carry there, while
    // L1 keeps its tab, as the real-shell test shows.
    EXPECT_EQ(screen.s.L2, "Type: DDR5");
    EXPECT_EQ(screen.s.L3, "Manufacturer: Samsung");
    // The text after the factorization line's first ":" is kept with its leading blank, and
    // without the CR of the CR LF ending.
    EXPECT_EQ(screen.s.L, " 987654");
    const std::vector<ExpectedRow> rows =
        expected_report(stand_in_machine_rows, "YMM bandwidth: 23456.78 MB/s", " 987654");

    // An all-backdrop image the size of the canvas, the canvas as it was before the run, given to
    // check_report as its reference.
    Image untouched(1344, 700);
    for (uint32_t& p : untouched.px) p = backdrop;
    const Image& canvas = screen.canvas();
    // findings_text is empty when check_report finds nothing, so a failure prints every finding.
    EXPECT_EQ(findings_text(check_report(canvas, screen.oracle_font.get(), 32, rows, &untouched, false)), "");

    // The picture holds the report at the spot the window shows; elsewhere it is as it was.
    const Image& picture = *screen.d.image(screen.s.SOURCE_HANDLE);
    int differences = 0;
    for (int y = 0; y < picture.h; ++y)
      for (int x = 0; x < picture.w; ++x) {
        // Picture rows 777 to 1,476 map to canvas rows 0 to 699. For example, picture row 800 must
        // equal canvas row 23, and picture row 100 must be unchanged.
        const bool shown = y >= 777 && y < 777 + 700;
        const uint32_t want = shown ? canvas.at(x, y - 777) : screen.picture_before.at(x, y);
        differences += picture.at(x, y) != want;
      }
    EXPECT_EQ(differences, 0);

    const display::DrawingState& canvas_state = *screen.d.drawing_state(screen.s.DEST_HANDLE);
    // After the run the canvas keeps the last foreground colour used and a fully transparent
    // background.
    EXPECT_EQ(canvas_state.fg, 0xFF14506Eu);
    EXPECT_EQ(canvas_state.bg, 0x00000000u);
  }
}

TEST(BenchmarkMode, ResultRowsFollowTheLogs) {
  struct Case {
    const char* name;
    std::string probe_log, bandwidth_output, factorization_output;
    bool xmm;
    std::string row15_result, row16;
  };
  // In the first case the model line is the sixth, where L01 is read, and the lower-case match
  // still picks the XMM build; an empty probe log falls back to YMM. "observed " is dropped from
  // the bandwidth line. Two trailing line feeds keep the result, but four, which make three empty
  // lines, blank it, as ReadLastLine shows.
  const Case cases[] = {
      {"a Celeron gets the XMM build", "a\nb\nc\nd\ne\nModel name:    Intel(R) celeron(R) N4020\n",
       "XMM observed memory bandwidth: 11111 MB/s\n", "FPS: 42\n", true,
       "XMM bandwidth: 11111 MB/s", "Calculating INTEGER PROWESS to factorize... 42 FPS"},
      {"an empty probe log gets the YMM build", "", "observed bandwidth 7\n\n\n",
       "Factorizations: 9\n\n", false, "bandwidth 7", "Calculating INTEGER PROWESS to factorize... 9 FPS"},
      {"three empty lines after the results", "", "observed bandwidth 7\n\n\n\n",
       "Factorizations: 9\n\n\n\n", false, "", "Calculating INTEGER PROWESS to factorize... FPS"},
      {"both benchmarks missing", fourteen_probe_lines, "", "", false, "",
       "Calculating INTEGER PROWESS to factorize... FPS"},
      // The bandwidth figure must not stand in for the missing factorization result.
      {"factorization missing after a bandwidth result", fourteen_probe_lines,
       "RAM observed bandwidth: 5 GB/s\n", "", false, "RAM bandwidth: 5 GB/s",
       "Calculating INTEGER PROWESS to factorize... FPS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder dir;
    BenchmarkScreen screen(dir.path, false);
    screen.platform.on_shell =
        ScriptedTools{dir.file("Quorvist.log"), c.probe_log, c.bandwidth_output, c.factorization_output};

    run_benchmark_mode(screen.d, screen.s);

    // All seventeen commands run even when logs are empty or missing; index 15 is the bandwidth
    // command.
    ASSERT_EQ(screen.platform.shell_commands.size(), 17u);
    // build ends in " >", so the log path follows the redirection with no blank, as in the fixture
    // lines.
    const std::string build = c.xmm ? "/Ruvalto.elf >" : "/Femsorid.elf 6 max >";
    EXPECT_EQ(screen.platform.shell_commands[15],
              "sudo nice -n -20 " + dir.path + build + dir.path + "/Quorvist.log");
    // The machine rows are judged above; row 16 stands written out in full.
    std::vector<ExpectedRow> rows = expected_report({}, c.row15_result, "");
    // With no machine rows, expected_report puts the factorization row at index 1; the ASSERT
    // checks that it is report row 16 before its text is overwritten.
    ASSERT_EQ(rows[1].row, 16);
    rows[1].text = c.row16;
    // A nullptr font means the built-in one, and a nullptr reference means no comparison with an
    // untouched canvas.
    EXPECT_EQ(findings_text(check_report(screen.canvas(), nullptr, 32, rows, nullptr, false)), "");
  }
}

// Runs a command line as the real platform does (sh -c, LC_ALL=C) in `dir`,
// among the stand-in tools.
void run_real_sh(const std::string& dir, const std::string& home, const std::string& command) {
  // LC_ALL=C makes sh and the tools run in the C locale, whatever locale the host has.
  Command sh{{"sh", "-c", command}};
  sh.dir = dir;
  sh.env = {"LC_ALL=C"};
  run(with_stand_ins(sh, {home}));
}

// Each leaf holds characters sh acts on, such as quotes, $( ), backticks, ;, &, globs, ~ and >. If
// quoting failed, they would create files named pwned, pwned2, pwned3 or x.
TEST(BenchmarkMode, OddDirectoryNamesStillWorkThroughARealShell) {
  const char* const leaves[] = {
      "plain-dir",
      "My Bench 'quoted' $(touch pwned) `touch pwned2`; touch pwned3",
      "\"double\" & ~tilde * ? [x] >x",
  };
  for (const char* leaf : leaves) {
    SCOPED_TRACE(leaf);
    ScratchFolder scratch;
    const std::string dir = scratch.folder(leaf), home = scratch.folder("home");
    // The benchmark programs must sit in the folder, since the commands run them from PSPLIKE.
    copy_stand_in_benchmarks(dir);
    BenchmarkScreen screen(dir, false);
    // The lambda captures dir and home by reference; both live until the end of this loop body,
    // past the run.
    screen.platform.on_shell = [&](const std::string& c) { run_real_sh(dir, home, c); };

    run_benchmark_mode(screen.d, screen.s);

    EXPECT_EQ(screen.s.L1, "\tFamily: Fakebook Family");
    EXPECT_EQ(screen.s.L01, "Model name:                      Fakon Core i7-1165G7 @ 2.80GHz");
    EXPECT_EQ(screen.s.L09, "L3 cache:                        12 MiB (1 instance)");
    EXPECT_EQ(screen.s.L, " 987654");
    // The log ends as the factorization program's output, because its command is the last to
    // rewrite the log with ">".
    EXPECT_EQ(read_file(dir + "/Quorvist.log"),
              "Glenwarp: integer factorizations\nFactorizations per second: 987654\r\n");
    for (const char* stray : {"pwned", "pwned2", "pwned3", "x"}) {
      // Both the scratch root and the odd folder are checked, since stray files could land in
      // either.
      EXPECT_FALSE(std::filesystem::exists(scratch.file(stray))) << stray;
      EXPECT_FALSE(std::filesystem::exists(dir + "/" + stray)) << stray;
    }
    // tee.record holds the paths tee was given, which shows that the governor command reached tee.
    EXPECT_NE(read_file(dir + "/tee.record").find("scaling_governor"), std::string::npos);
    EXPECT_TRUE(screen.platform.failures.empty());
  }
}

}  // namespace
}  // namespace report
