// The real Quorvist in a real window on a private X server, in a copy of the
// program's folder, with fake tools first on its search path.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "program_run.h"
#include "quorvist_window.h"
#include "report/read_back.h"
#include "report/report_rows.h"
#include "report/result_cut.h"
#include "report_oracle.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace e2e;

// What the report must show, from the probe log as the fake tee found it when
// the governor was set and from the benchmark outputs.
std::vector<ExpectedRow> report_for(const std::string& probe_log, const std::string& bandwidth_line,
                                    const std::string& factorization_line, State& s,
                                    int& failed_reads) {
  failed_reads = 0;
  read_back_probe(s, probe_log, [&](const std::string&) { ++failed_reads; });
  s.L2 = from_second(s.L2);
  s.L3 = from_second(s.L3);
  s.L2L3 = "RAM Type/Manufacturer: ";
  return expected_report(s, cut_bandwidth_line(bandwidth_line),
                         cut_factorization_line(factorization_line));
}

// Runs the benchmark to its end, checks the report, scrolls, quits with "q".
// `probe_check` gets the probe variables, the number of reads past the log's
// end and what Quorvist wrote on its error stream.
using ProbeCheck = std::function<void(const State&, int failed_reads, const std::string& errors)>;

void run_and_check(const std::string& tools, bool fake_benchmarks, const ProbeCheck& probe_check) {
  ScratchFolder folder;
  copy_quorvist(folder.path, true);
  if (fake_benchmarks) copy_benchmarks(FAKE_BENCHMARKS, folder.path);
  const std::string font_path = folder.path + "/Grivatol-Regular-V01.02b.ttf";
  std::string reason;
  std::unique_ptr<display::Font> font = display::load_font(font_path, 32, reason);
  ASSERT_TRUE(font) << reason;

  park_pointer();
  Process quorvist({folder.path + "/Quorvist"}, tools, folder.path);
  ASSERT_TRUE(quorvist.started());
  const std::string id = wait_for_window(quorvist, pointer_at_end);
  ASSERT_FALSE(id.empty()) << "the benchmark run did not end: " << quorvist.wait_end(0s) << "\n"
                           << quorvist.errors();

  // The fake sudo kept each benchmark's log; the last one is the log itself.
  const std::string bandwidth_log = folder.path + "/Femsorid.elf.log";
  const std::string factorization_log = folder.path + "/Glenwarp.elf.log";
  EXPECT_EQ(slurp(folder.path + "/Quorvist.log"), slurp(factorization_log));
  if (fake_benchmarks) {
    EXPECT_EQ(slurp(factorization_log),
              "Glenwarp: integer factorizations\nFactorizations per second: 987654\r\n");
  }
  EXPECT_EQ(slurp(folder.path + "/tee.record"),
            "/sys/devices/system/cpu/cpu*/cpufreq/scaling_governor\n");
  std::string bandwidth_line, factorization_line;
  const FailureSink no_failure = [](const std::string& m) { ADD_FAILURE() << m; };
  read_last_line(bandwidth_line, bandwidth_log, no_failure);
  read_last_line(factorization_line, factorization_log, no_failure);
  if (fake_benchmarks) {
    EXPECT_EQ(bandwidth_line, "YMM 6 max observed memory bandwidth: 23456.78 MB/s");
    EXPECT_EQ(factorization_line, "Factorizations per second: 987654");
  } else {
    EXPECT_NE(cut_bandwidth_line(bandwidth_line).find_first_of("0123456789"), std::string::npos)
        << bandwidth_line;
    EXPECT_NE(cut_factorization_line(factorization_line).find_first_of("0123456789"),
              std::string::npos)
        << factorization_line;
  }

  State s;
  int failed_reads;
  const std::vector<ExpectedRow> rows = report_for(folder.path + "/probe-log.copy", bandwidth_line,
                                                   factorization_line, s, failed_reads);
  probe_check(s, failed_reads, quorvist.errors());
  const display::Image shown = steady_screenshot(id, folder.path);
  ASSERT_EQ(shown.w, 1344);
  ASSERT_EQ(shown.h, 700);
  EXPECT_EQ(findings_text(check_report(shown, font.get(), 32, rows, nullptr, true)), "");

  // The report is part of the picture now: one step down moves it up with the picture.
  type_keys(id, "Down");
  display::Image scrolled = steady_screenshot(id, folder.path);
  for (int tries = 0; tries < 50 && scrolled.px == shown.px; ++tries)
    scrolled = steady_screenshot(id, folder.path);
  EXPECT_EQ(findings_text(check_report(scrolled, font.get(), 32, rows, nullptr, true, 16)), "");

  type_keys(id, "q");
  EXPECT_EQ(quorvist.wait_end(30s), "exit 0") << quorvist.errors();
}

TEST(BenchmarkModeEndToEnd, FakeToolsFillEveryRow) {
  run_and_check(FAKE_TOOLS, true, [](const State& s, int failed_reads, const std::string&) {
    EXPECT_EQ(failed_reads, 0);
    EXPECT_EQ(s.L1, "\tFamily: Fakebook Family");
    EXPECT_EQ(s.L2, "Type: DDR5");
    EXPECT_EQ(s.L01, "Model name:                      Fakon Core i7-1165G7 @ 2.80GHz");
    EXPECT_EQ(s.L09, "L3 cache:                        12 MiB (1 instance)");
  });
}

TEST(BenchmarkModeEndToEnd, RealProbeToolsLinesLandWhereTheyFall) {
  ScratchFolder tools;
  for (const char* tool : {"sudo", "tee"})
    fs::copy_file(std::string(FAKE_TOOLS) + "/" + tool, tools.path + "/" + tool);
  run_and_check(tools.path, true, [](const State& s, int failed_reads, const std::string& errors) {
    // Whatever this machine's tools print, the rows show the log's lines by position,
    // and each read past the log's end was reported.
    int reported = 0;
    for (size_t at = 0; (at = errors.find("Input past end of file", at)) != std::string::npos; ++at)
      ++reported;
    EXPECT_EQ(reported, failed_reads) << errors;
    // Where dmidecode finds nothing (missing, no rights, no tables), the
    // processor lines move up to the first rows.
    if (output_of("dmidecode --type 1 2>/dev/null | grep -i -m1 Family:").empty()) {
      EXPECT_EQ(s.L1.rfind("Model name:", 0), 0u) << s.L1;
      EXPECT_EQ(s.L1PRODUCT.rfind("Thread(s) per core:", 0), 0u) << s.L1PRODUCT;
    }
  });
}

TEST(BenchmarkModeEndToEnd, RealCompanionProgramsFillTheResultRows) {
  // The companion programs record their results: in a scratch folder, never the user's.
  ScratchFolder state;
  setenv("XDG_STATE_HOME", state.path.c_str(), 1);
  run_and_check(FAKE_TOOLS, false, [](const State& s, int failed_reads, const std::string&) {
    EXPECT_EQ(failed_reads, 0);
    EXPECT_EQ(s.L04, "Socket(s):                       1");
  });
}

}  // namespace
