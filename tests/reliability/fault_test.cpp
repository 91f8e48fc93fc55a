// The real programs meeting faults: Quorvist in benchmark mode on a private X
// server (run under tests/xvfb/with-xvfb) with the report tests' fake tools
// first on its search path, in a scratch copy of its folder; and the shipped
// Ostravel in a folder it cannot write.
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

// Whether this machine lets a test give a process a read-only folder of its
// own (a mount namespace; root alone would write through mere permissions).
bool read_only_mounts_work() {
  return std::system("unshare -m sh -c 'mount -t tmpfs -o ro tmpfs /mnt' >/dev/null 2>&1") == 0;
}

void copy_fake_benchmarks(const std::string& to) { copy_benchmarks(FAKE_BENCHMARKS, to); }

struct ReportCase {
  const char* name;
  // Prepares the program's folder (Quorvist and its files are there already).
  std::function<void(const std::string& folder)> setup;
  bool read_only;               // the folder is mounted read-only for the program
  bool probe_logged;            // the probe's lines reach the log (else every probe row is empty)
  const char* bandwidth_line;   // the last line the report takes from each benchmark
  const char* factorization_line;
  std::vector<const char*> errors_have;  // texts the standard error must hold
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class QuorvistReport : public testing::TestWithParam<ReportCase> {};

// The benchmark runs to its end whatever the fault, the report shows the rows
// the fault leaves, and "q" ends the program with status 0.
TEST_P(QuorvistReport, RunsToTheLoopAndShowsWhatTheFaultLeaves) {
  const ReportCase& c = GetParam();
  if (c.read_only && !read_only_mounts_work()) GTEST_SKIP() << "no mount namespaces here";
  ScratchFolder folder, out;
  copy_quorvist(folder.path, false);
  c.setup(folder.path);
  std::vector<std::string> argv = {folder.path + "/Quorvist"};
  if (c.read_only)
    argv = {"unshare", "-m", "sh", "-c",
            "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && exec \"$1/Quorvist\"", "sh",
            folder.path};
  park_pointer();
  Process quorvist(argv, FAKE_TOOLS, out.path);
  const std::string id = wait_for_window(quorvist, pointer_at_end);
  ASSERT_FALSE(id.empty()) << "the benchmark run did not end: " << quorvist.wait_end(0s) << "\n"
                           << quorvist.errors().substr(0, 2000);

  State s;
  if (c.probe_logged) {
    // The fake tee copies the probe's log when the governor is set.
    read_back_probe(s, folder.path + "/probe-log.copy", [](const std::string&) {});
    EXPECT_FALSE(s.L01.empty());
  }
  s.L2 = from_second(s.L2);
  s.L3 = from_second(s.L3);
  s.L2L3 = "RAM Type/Manufacturer: ";
  const std::vector<ExpectedRow> rows =
      expected_report(s, cut_bandwidth_line(c.bandwidth_line), cut_factorization_line(c.factorization_line));
  std::string reason;
  std::unique_ptr<display::Font> font = display::load_font(folder.path + "/Grivatol-Regular-V01.02b.ttf", 32, reason);
  ASSERT_TRUE(font) << reason;
  const display::Image shown = steady_screenshot(id, out.path);
  ASSERT_EQ(shown.w, 1344);
  EXPECT_EQ(findings_text(check_report(shown, font.get(), 32, rows, nullptr, true)), "");

  const std::string errors = quorvist.errors();
  for (const char* text : c.errors_have) EXPECT_NE(errors.find(text), std::string::npos) << text << " in:\n" << errors;

  type_keys(id, "q");
  EXPECT_EQ(quorvist.wait_end(30s), "exit 0") << quorvist.errors().substr(0, 2000);
}

const char ymm_line[] = "YMM 6 max observed memory bandwidth: 23456.78 MB/s";
const char fps_line[] = "Factorizations per second: 987654";

INSTANTIATE_TEST_SUITE_P(
    Faults, QuorvistReport,
    testing::Values(
        ReportCase{"log_path_is_a_directory",
                   [](const std::string& f) {
                     copy_fake_benchmarks(f);
                     fs::create_directory(f + "/Quorvist.log");
                   },
                   false, false, "", "", {"cannot open the log", "Is a directory"}},
        ReportCase{"read_only_program_folder", copy_fake_benchmarks, true, false, "", "",
                   {"cannot open the log", "Read-only file system"}},
        ReportCase{"benchmarks_missing", [](const std::string&) {}, false, true, "", "", {"No such file"}},
        ReportCase{"benchmarks_not_executable",
                   [](const std::string& f) {
                     copy_fake_benchmarks(f);
                     for (const char* p : {"Femsorid.elf", "Glenwarp.elf", "Ruvalto.elf"})
                       fs::permissions(f + "/" + p, fs::perms(0644));
                   },
                   false, true, "", "", {"Permission denied"}},
        ReportCase{"benchmark_hangs_three_seconds",
                   [](const std::string& f) {
                     copy_fake_benchmarks(f);
                     write_program(f + "/Femsorid.elf", std::string("#!/bin/sh\nsleep 3\necho '") + ymm_line + "'\n");
                   },
                   false, true, ymm_line, fps_line, {}},
        ReportCase{"benchmarks_print_megabytes",
                   [](const std::string& f) {
                     copy_fake_benchmarks(f);
                     // Six and a half megabytes of lines, then the result.
                     write_program(f + "/Femsorid.elf",
                                   std::string("#!/bin/sh\nyes 'YMM bandwidth sample 0123456789 0123456789 0123456789"
                                               " 0123456789' | head -n 100000\necho '") +
                                       ymm_line + "'\n");
                     // A line of four megabytes without a line feed of its own before the result.
                     write_program(f + "/Glenwarp.elf",
                                   std::string("#!/bin/sh\nhead -c 4000000 /dev/zero | tr '\\0' 'x'\nprintf '\\n") +
                                       fps_line + "\\r\\n'\n");
                   },
                   false, true, ymm_line, fps_line, {}}),
    [](const testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

// Closing the window while the program waits for a shell command ends it once
// the command has ended, with status 0, and runs nothing further.
struct CloseCase {
  const char* name;
  const char* marker;  // a file that appears when the moment to close has come; "" for the loop
  const char* never;   // a file that must not appear once the window is closed
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class QuorvistWindowClosed : public testing::TestWithParam<CloseCase> {};

TEST_P(QuorvistWindowClosed, EndsCleanly) {
  const CloseCase& c = GetParam();
  ScratchFolder folder, out, tools;
  copy_quorvist(folder.path, false);
  copy_fake_benchmarks(folder.path);
  for (const char* tool : {"sudo", "tee", "lscpu", "dmidecode"})
    fs::copy_file(std::string(FAKE_TOOLS) + "/" + tool, tools.path + "/" + tool);
  // The first probe command and the bandwidth benchmark take their time.
  write_program(tools.path + "/dmidecode", std::string("#!/bin/sh\n[ -f probe-started ] || { touch probe-started; sleep 2; }\nexec ") +
                                               FAKE_TOOLS + "/dmidecode \"$@\"\n");
  write_program(folder.path + "/Femsorid.elf",
                std::string("#!/bin/sh\ntouch bandwidth-started\nsleep 2\necho '") + ymm_line + "'\n");

  park_pointer();
  Process quorvist({folder.path + "/Quorvist"}, tools.path, out.path);
  const std::string marker = folder.path + "/" + c.marker;
  const std::string id = wait_for_window(quorvist, [&](const std::string& window) {
    return *c.marker ? fs::exists(marker) : pointer_at_end(window);
  });
  ASSERT_FALSE(id.empty()) << quorvist.wait_end(0s) << "\n" << quorvist.errors().substr(0, 2000);
  ASSERT_TRUE(send_close_request(std::stoul(id)));
  EXPECT_EQ(quorvist.wait_end(60s), "exit 0") << quorvist.errors().substr(0, 2000);
  if (*c.never) {
    EXPECT_FALSE(fs::exists(folder.path + "/" + c.never)) << c.never;
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, QuorvistWindowClosed,
                         testing::Values(CloseCase{"during_the_probe", "probe-started", "tee.record"},
                                         CloseCase{"during_a_benchmark", "bandwidth-started", "Glenwarp.elf.log"},
                                         CloseCase{"in_the_loop", "", ""}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// Ostravel in a truly read-only folder: the open fails, the message says so,
// and the status is 7. (A full device and the other unwritable places are
// covered by the pi tests with small builds of the same source.)
TEST(OstravelFault, ReadOnlyFolderEndsWithSeven) {
  if (!read_only_mounts_work()) GTEST_SKIP() << "no mount namespaces here";
  ScratchFolder folder, out;
  Process ostravel({"unshare", "-m", "sh", "-c", "mount -t tmpfs -o ro tmpfs \"$1\" && cd \"$1\" && exec \"$2\"",
                    "sh", folder.path, OSTRAVEL},
                   "", out.path);
  EXPECT_EQ(ostravel.wait_end(60s), "exit 7") << ostravel.errors();
  const std::string console = ostravel.output();
  EXPECT_EQ(console.rfind("Current priority is ", 0), 0u) << console;
  EXPECT_NE(console.find("\nGortashime: Can't open file Ostravel_CIFRITCHKI.txt.\n"), std::string::npos) << console;
}

}  // namespace
