// The real Quorvist in a real window on a private X server, in a copy of the
// program's folder, among the stand-in tools.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/quorvist_window.h"
#include "frontend/display/font_file.h"
#include "frontend/report/read_back.h"
#include "frontend/report/report_rows.h"
#include "tests/report/report_oracle.h"
#include "tests/support/run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/stand_ins.h"

namespace report {
namespace {

using namespace support;

// The rows the report must show, from the program's folder after the run
// (the logs the stand-in sudo kept, the probe's log as the stand-in tee found
// it) and what Quorvist wrote on its error stream.
using RowsFor = std::function<std::vector<ExpectedRow>(const std::string& folder, const std::string& errors)>;

// Runs the benchmark to its end, checks the report, scrolls, quits with "q".
void run_and_check(bool real_probe, bool stand_in_programs, const RowsFor& rows_for) {
  ScratchFolder folder, home;
  copy_quorvist(folder.path, true);
  if (stand_in_programs) copy_stand_in_benchmarks(folder.path);
  std::string reason;
  std::unique_ptr<raster::Font> font = display::load_font_file(folder.file("Grivatol-Regular-V01.02b.ttf"), 32, reason);
  ASSERT_TRUE(font) << reason;

  park_pointer();
  StandIns stand_ins{home.path};
  stand_ins.real_probe = real_probe;
  Running quorvist(with_stand_ins({{folder.file("Quorvist")}}, stand_ins));
  ASSERT_TRUE(quorvist.started());
  const std::string id = wait_for_window(quorvist, pointer_at_end);
  ASSERT_FALSE(id.empty()) << "the benchmark run did not end: " << quorvist.finish(0ms).how() << "\n"
                           << quorvist.err();

  // The stand-in sudo kept each benchmark's log; the last one is the log itself.
  EXPECT_EQ(read_file(folder.file("Quorvist.log")), read_file(folder.file("Glenwarp.elf.log")));
  EXPECT_EQ(read_file(folder.file("tee.record")), "/sys/devices/system/cpu/cpu*/cpufreq/scaling_governor\n");
  const std::vector<ExpectedRow> rows = rows_for(folder.path, quorvist.err());
  const raster::Image shown = steady_screenshot(id);
  ASSERT_EQ(shown.w, 1344);
  ASSERT_EQ(shown.h, 700);
  EXPECT_EQ(findings_text(check_report(shown, font.get(), 32, rows, nullptr, true)), "");

  // The report is part of the picture now: one step down moves it up with the picture.
  type_keys(id, "Down");
  raster::Image scrolled = steady_screenshot(id);
  for (int tries = 0; tries < 50 && scrolled.px == shown.px; ++tries) scrolled = steady_screenshot(id);
  EXPECT_EQ(findings_text(check_report(scrolled, font.get(), 32, rows, nullptr, true, 16)), "");

  type_keys(id, "q");
  EXPECT_EQ(quorvist.finish(30s).how(), "exit 0") << quorvist.err();
}

TEST(BenchmarkModeEndToEnd, StandInToolsFillEveryRow) {
  run_and_check(false, true, [](const std::string& folder, const std::string&) {
    EXPECT_EQ(read_file(folder + "/Femsorid.elf.log"),
              "Femsorid: YMM bandwidth test\nYMM 6 max observed memory bandwidth: 23456.78 MB/s\n");
    EXPECT_EQ(read_file(folder + "/Glenwarp.elf.log"),
              "Glenwarp: integer factorizations\nFactorizations per second: 987654\r\n");
    return expected_report(stand_in_machine_rows, "YMM 6 max bandwidth: 23456.78 MB/s", " 987654");
  });
}

// This machine's own dmidecode and lscpu print what they print, so here the
// machine rows come from the probe's log through the report's own read-back
// and texts; what is checked is that the lines land where they fall and that
// reads past the log's end were reported, once.
TEST(BenchmarkModeEndToEnd, RealProbeToolsLinesLandWhereTheyFall) {
  run_and_check(true, true, [](const std::string& folder, const std::string& errors) {
    state::State s;
    int failed_reads = 0;
    read_back_probe(s, folder + "/probe-log.copy", [&](const std::string&) { ++failed_reads; });
    int reported = 0;
    for (size_t at = 0; (at = errors.find("Input past end of file", at)) != std::string::npos; ++at) ++reported;
    EXPECT_EQ(reported, failed_reads) << errors;
    EXPECT_LE(reported, 1) << errors;
    // Where dmidecode finds nothing (missing, no rights, no tables), the
    // processor lines move up to the first rows.
    if (run_shell("dmidecode --type 1 2>/dev/null | grep -i -m1 Family:").out.empty()) {
      EXPECT_EQ(s.L1.rfind("Model name:", 0), 0u) << s.L1;
      EXPECT_EQ(s.L1PRODUCT.rfind("Thread(s) per core:", 0), 0u) << s.L1PRODUCT;
    }
    s.L2 = from_second(s.L2);
    s.L3 = from_second(s.L3);
    s.L2L3 = "RAM Type/Manufacturer: ";
    std::vector<std::string> machine_rows;
    for (int r = 0; r <= 13; ++r) machine_rows.push_back(report_row_text(r, s));
    return expected_report(machine_rows, "YMM 6 max bandwidth: 23456.78 MB/s", " 987654");
  });
}

TEST(BenchmarkModeEndToEnd, RealCompanionProgramsFillTheResultRows) {
  run_and_check(false, false, [](const std::string& folder, const std::string&) {
    // The companions' last lines, and what the report keeps of them: the
    // bandwidth line without "observed" and the details up to "bandwidth",
    // the factorization line after its first ":", its interval standing
    // before it.
    const std::string bandwidth = last_line(read_file(folder + "/Femsorid.elf.log"));
    const std::string factorization = last_line(read_file(folder + "/Glenwarp.elf.log"));
    std::smatch b, f;
    EXPECT_TRUE(std::regex_match(bandwidth, b, std::regex("(YMM copy[^:]*: )observed .*, (bandwidth [0-9,]+ MB/s)")))
        << bandwidth;
    EXPECT_TRUE(std::regex_match(factorization, f, std::regex("Factorizations per second, [0-9,]+ threads?(, \\+-[0-9.]+%|, no interval)?:( .*)")))
        << factorization;
    return expected_report(stand_in_machine_rows, b.str(1) + b.str(2), f.str(2));
  });
}

}  // namespace
}  // namespace report
