#include "report/benchmark_mode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "platform/headless_platform.h"
#include "report/command_lines.h"
#include "report_oracle.h"

namespace {

using display::Display;
using display::HeadlessPlatform;
using display::Image;
using display::PointerShape;

const char mono_font[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr uint32_t backdrop = 0xFF2A5C8E;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder under /tmp, optionally with a subfolder of the given name as `path`.
struct TempDir {
  std::string top, path;
  explicit TempDir(const std::string& leaf = "") {
    char name[] = "/tmp/report-mode-XXXXXX";
    top = path = mkdtemp(name);
    if (!leaf.empty()) {
      path += "/" + leaf;
      std::filesystem::create_directory(path);
    }
  }
  ~TempDir() { std::filesystem::remove_all(top); }
};

// The state as the start-up hands it over: a 1,344 x 700 canvas showing the
// picture from row 777 on, the report font selected on it.
struct BenchmarkScreen {
  HeadlessPlatform platform;
  Display d{platform};
  State s;
  std::unique_ptr<display::Font> oracle_font;  // nullptr: the built-in font
  Image picture_before;

  BenchmarkScreen(const std::string& dir, bool truetype) {
    platform.directory = dir;
    s.PSPLIKE = dir + "/";
    s.BENCHMARKMODE = 1;
    s.FNTSZ = 32;
    s.SOURCE_HANDLE = d.create_image(1344, 1600);
    d.select_destination(s.SOURCE_HANDLE);
    d.set_background(backdrop);
    d.clear();
    s.DEST_HANDLE = d.create_image(1344, 700);
    d.make_screen(s.DEST_HANDLE);
    s.TRG_HORIZONTALENDPOS = 1343;
    s.TRG_VERTICALENDPOS = 699;
    s.SRC_HORIZONTALENDPOS = 1343;
    s.SRC_VERTICALENDPOS = 1599;
    s.SY1 = 777;
    d.copy(s.SOURCE_HANDLE, display::Rect{0, 777, 1343, 777 + 699}, s.DEST_HANDLE,
           display::Rect{0, 0, 1343, 699});
    picture_before = *d.image(s.SOURCE_HANDLE);
    if (truetype) {
      s.FNTHANDLET = d.load_font(mono_font, 32);
      d.select_font(s.FNTHANDLET);
      std::string reason;
      oracle_font = display::load_font(mono_font, 32, reason);
    } else {
      s.FNTHANDLET = -1;
    }
  }

  const Image& canvas() { return *d.image(s.DEST_HANDLE); }
};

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
  std::string log, probe_log, bandwidth_output, factorization_output;
  void operator()(const std::string& command) const {
    if (command.find("L3 cache") != std::string::npos) write_file(log, probe_log);
    if (command.find("Femsorid.elf") != std::string::npos ||
        command.find("Ruvalto.elf") != std::string::npos)
      write_file(log, bandwidth_output);
    if (command.find("Glenwarp.elf") != std::string::npos) write_file(log, factorization_output);
  }
};

TEST(BenchmarkMode, WholeRunOnTheHeadlessDisplay) {
  for (bool truetype : {true, false}) {
    SCOPED_TRACE(truetype ? "report font" : "built-in font");
    TempDir dir;
    BenchmarkScreen screen(dir.path, truetype);
    const std::string log = dir.path + "/Quorvist.log";
    screen.platform.on_shell = ScriptedTools{
        log, fourteen_probe_lines,
        "Femsorid: YMM bandwidth test\nYMM observed memory bandwidth: 23456.78 MB/s\n",
        "Glenwarp\r\nFactorizations per second: 987654\r\n"};

    run_benchmark_mode(screen.d, screen.s);

    std::vector<std::string> commands = probe_command_lines(screen.s.PSPLIKE);
    commands.push_back(governor_command_line);
    commands.push_back(bandwidth_command_line(screen.s.PSPLIKE, false));
    commands.push_back(factorization_command_line(screen.s.PSPLIKE));
    EXPECT_EQ(screen.platform.shell_commands, commands);
    EXPECT_TRUE(screen.platform.failures.empty());

    EXPECT_EQ(screen.platform.pointer_shapes,
              (std::vector<PointerShape>{PointerShape::Wait, PointerShape::Default}));
    ASSERT_EQ(screen.platform.pointer_moves.size(), 3u);
    const std::pair<int, int> moves[] = {{479, 550}, {839, 585}, {1110, 671}};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(screen.platform.pointer_moves[i].x, moves[i].first) << i;
      EXPECT_EQ(screen.platform.pointer_moves[i].y, moves[i].second) << i;
    }

    EXPECT_EQ(screen.s.L2, "Type: DDR5");
    EXPECT_EQ(screen.s.L3, "Manufacturer: Samsung");
    EXPECT_EQ(screen.s.L, " 987654");
    const std::vector<ExpectedRow> rows =
        expected_report(screen.s, "YMM bandwidth: 23456.78 MB/s", " 987654");
    EXPECT_EQ(rows[3].text, "RAM Type/Manufacturer:   DDR5/Samsung");

    Image untouched(1344, 700);
    for (uint32_t& p : untouched.px) p = backdrop;
    const Image& canvas = screen.canvas();
    EXPECT_EQ(findings_text(check_report(canvas, screen.oracle_font.get(), 32, rows, &untouched,
                                         false)),
              "");

    // The picture holds the report at the spot the window shows; elsewhere it is as it was.
    const Image& picture = *screen.d.image(screen.s.SOURCE_HANDLE);
    int differences = 0;
    for (int y = 0; y < picture.h; ++y)
      for (int x = 0; x < picture.w; ++x) {
        const bool shown = y >= 777 && y < 777 + 700;
        const uint32_t want = shown ? canvas.at(x, y - 777) : screen.picture_before.at(x, y);
        differences += picture.at(x, y) != want;
      }
    EXPECT_EQ(differences, 0);

    const display::DrawingState& canvas_state = *screen.d.drawing_state(screen.s.DEST_HANDLE);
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
    TempDir dir;
    BenchmarkScreen screen(dir.path, false);
    const std::string log = dir.path + "/Quorvist.log";
    screen.platform.on_shell =
        ScriptedTools{log, c.probe_log, c.bandwidth_output, c.factorization_output};

    run_benchmark_mode(screen.d, screen.s);

    ASSERT_EQ(screen.platform.shell_commands.size(), 17u);
    EXPECT_EQ(screen.platform.shell_commands[15], bandwidth_command_line(screen.s.PSPLIKE, c.xmm));
    std::vector<ExpectedRow> rows = expected_report(screen.s, c.row15_result, "");
    rows.erase(rows.begin(), rows.begin() + 14);  // the machine rows are judged above
    ASSERT_EQ(rows[1].row, 16);
    rows[1].text = c.row16;
    EXPECT_EQ(findings_text(check_report(screen.canvas(), nullptr, 32, rows, nullptr, false)), "");
  }
}

// Runs a command line as the real platform does (sh -c, LC_ALL=C) in `dir`,
// with the fake tools first on the search path.
void run_real_sh(const std::string& dir, const std::string& command) {
  const std::string path = std::string(FAKE_TOOLS) + ":" + std::getenv("PATH");
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("PATH", path.c_str(), 1);
    setenv("LC_ALL", "C", 1);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status;
  waitpid(child, &status, 0);
}

TEST(BenchmarkMode, OddDirectoryNamesStillWorkThroughARealShell) {
  const char* const leaves[] = {
      "plain-dir",
      "My Bench 'quoted' $(touch pwned) `touch pwned2`; touch pwned3",
      "\"double\" & ~tilde * ? [x] >x",
  };
  for (const char* leaf : leaves) {
    SCOPED_TRACE(leaf);
    TempDir dir(leaf);
    for (const char* program : {"Femsorid.elf", "Glenwarp.elf", "Ruvalto.elf"})
      std::filesystem::copy_file(std::string(FAKE_BENCHMARKS) + "/" + program,
                                 dir.path + "/" + program);
    BenchmarkScreen screen(dir.path, false);
    screen.platform.on_shell = [&](const std::string& c) { run_real_sh(dir.path, c); };

    run_benchmark_mode(screen.d, screen.s);

    EXPECT_EQ(screen.s.L1, "\tFamily: Fakebook Family");
    EXPECT_EQ(screen.s.L01, "Model name:                      Fakon Core i7-1165G7 @ 2.80GHz");
    EXPECT_EQ(screen.s.L09, "L3 cache:                        12 MiB (1 instance)");
    EXPECT_EQ(screen.s.L, " 987654");
    EXPECT_EQ(slurp(dir.path + "/Quorvist.log"),
              "Glenwarp: integer factorizations\nFactorizations per second: 987654\r\n");
    for (const char* stray : {"pwned", "pwned2", "pwned3", "x"}) {
      EXPECT_FALSE(std::filesystem::exists(dir.top + "/" + stray)) << stray;
      EXPECT_FALSE(std::filesystem::exists(dir.path + "/" + stray)) << stray;
    }
    EXPECT_NE(slurp(dir.path + "/tee.record").find("scaling_governor"), std::string::npos);
    EXPECT_TRUE(screen.platform.failures.empty());
  }
}

}  // namespace
