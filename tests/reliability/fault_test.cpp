// The real programs meeting faults: Quorvist in benchmark mode on a private X
// server (run under scripts/with-xvfb) among the stand-in tools, in a
// scratch copy of its folder; and the shipped Ostravel in a folder it cannot
// write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/quorvist_window.h"
#include "tests/report/report_oracle.h"
#include "tests/support/run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/stand_ins.h"

namespace {

namespace fs = std::filesystem;
using namespace support;

// Whether this machine lets a test give a process a read-only folder of its
// own (a mount namespace; root alone would write through mere permissions).
bool read_only_mounts_work() {
  return run({{"unshare", "-m", "sh", "-c", "mount -t tmpfs -o ro tmpfs /mnt"}}).status == 0;
}

// A stand-in's wait until the test lets it go on: reading a line from the
// named pipe `go` in its working folder blocks until the test has written one.
std::string wait_for(const std::string& go) { return "read line < " + go + "\n"; }

void make_go_pipe(const std::string& path) {
  if (mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo " + path);
}

// Lets go the stand-ins that wait on pipes: writes the line and keeps the
// pipe open until the test ends, so that the line waits there for a stand-in
// that has not come to its read yet.
class GoPipes {
 public:
  GoPipes() = default;
  GoPipes(const GoPipes&) = delete;
  GoPipes& operator=(const GoPipes&) = delete;
  ~GoPipes() {
    for (int fd : held_) close(fd);
  }
  void let_go(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);  // read-write: never waits for a reader
    ASSERT_GE(fd, 0) << path;
    held_.push_back(fd);
    ASSERT_EQ(write(fd, "go\n", 3), 3) << path;
  }

 private:
  std::vector<int> held_;
};

const char ymm_line[] = "YMM 6 max observed memory bandwidth: 23456.78 MB/s";
const char ymm_shown[] = "YMM 6 max bandwidth: 23456.78 MB/s";
const char fps_shown[] = " 987654";

struct ReportCase {
  const char* name;
  // Prepares the program's folder (Quorvist and its files are there already).
  std::function<void(const std::string& folder)> setup;
  bool read_only;      // the folder is mounted read-only for the program
  bool probe_logged;   // the probe's lines reach the log (else every probe row is empty)
  const char* held;    // a file that appears while a stand-in waits on the pipe "go"; "" when none waits
  const char* bandwidth_shown;  // what the report shows of each benchmark's last line
  const char* factorization_shown;
  std::vector<const char*> errors_have;  // texts the standard error must hold
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class QuorvistReport : public testing::TestWithParam<ReportCase> {};

// The benchmark runs to its end whatever the fault, the report shows the rows
// the fault leaves, and "q" ends the program with status 0.
TEST_P(QuorvistReport, RunsToTheLoopAndShowsWhatTheFaultLeaves) {
  const ReportCase& c = GetParam();
  if (c.read_only && !read_only_mounts_work()) GTEST_SKIP() << "no mount namespaces here";
  ScratchFolder folder, home;
  copy_quorvist(folder.path, false);
  c.setup(folder.path);
  std::vector<std::string> argv = {folder.file("Quorvist")};
  if (c.read_only)
    argv = {"unshare", "-m", "sh", "-c",
            "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && exec \"$1/Quorvist\"", "sh",
            folder.path};
  std::string reason;
  const std::string font_file = support::read_file(folder.file("Grivatol-Regular-V01.02b.ttf"));
  std::unique_ptr<raster::Font> font = raster::load_font({font_file.begin(), font_file.end()},
                                                           folder.file("Grivatol-Regular-V01.02b.ttf"), 32, reason);
  ASSERT_TRUE(font) << reason;
  const std::vector<std::string>& machine_rows = c.probe_logged ? stand_in_machine_rows : empty_machine_rows;

  park_pointer();
  GoPipes go;
  Running quorvist(with_stand_ins({argv}, {home.path}));
  if (*c.held) {
    // While a benchmark runs, the window shows the report as far as it is drawn.
    const std::string id = wait_for_window(quorvist, [&](const std::string&) { return fs::exists(folder.file(c.held)); });
    ASSERT_FALSE(id.empty()) << quorvist.finish(0ms).how() << "\n" << quorvist.err().substr(0, 2000);
    std::vector<ExpectedRow> so_far = expected_report(machine_rows, "", "");
    so_far.resize(15);  // rows 0 to 13 and "Calculating BANDWIDTH..."
    EXPECT_EQ(findings_text(check_report(steady_screenshot(id), font.get(), 32, so_far, nullptr, true)), "");
    go.let_go(folder.file("go"));
  }
  const std::string id = wait_for_window(quorvist, pointer_at_end);
  ASSERT_FALSE(id.empty()) << "the benchmark run did not end: " << quorvist.finish(0ms).how() << "\n"
                           << quorvist.err().substr(0, 2000);

  const std::vector<ExpectedRow> rows = expected_report(machine_rows, c.bandwidth_shown, c.factorization_shown);
  const raster::Image shown = steady_screenshot(id);
  ASSERT_EQ(shown.w, 1344);
  EXPECT_EQ(findings_text(check_report(shown, font.get(), 32, rows, nullptr, true)), "");

  const std::string errors = quorvist.err();
  for (const char* text : c.errors_have) EXPECT_NE(errors.find(text), std::string::npos) << text << " in:\n" << errors;

  type_keys(id, "q");
  EXPECT_EQ(quorvist.finish(30s).how(), "exit 0") << quorvist.err().substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, QuorvistReport,
    testing::Values(
        ReportCase{"log_path_is_a_directory",
                   [](const std::string& f) {
                     copy_stand_in_benchmarks(f);
                     fs::create_directory(f + "/Quorvist.log");
                   },
                   false, false, "", "", "", {"cannot open the log", "Is a directory"}},
        ReportCase{"read_only_program_folder", copy_stand_in_benchmarks, true, false, "", "", "",
                   {"cannot open the log", "Read-only file system"}},
        ReportCase{"benchmarks_missing", [](const std::string&) {}, false, true, "", "", "", {"No such file"}},
        ReportCase{"benchmarks_not_executable",
                   [](const std::string& f) {
                     copy_stand_in_benchmarks(f);
                     for (const char* p : {"Femsorid.elf", "Glenwarp.elf", "Ruvalto.elf"})
                       fs::permissions(f + "/" + p, fs::perms(0644));
                   },
                   false, true, "", "", "", {"Permission denied"}},
        ReportCase{"benchmark_waits",
                   [](const std::string& f) {
                     copy_stand_in_benchmarks(f);
                     make_go_pipe(f + "/go");
                     write_program(f + "/Femsorid.elf",
                                   "#!/bin/sh\ntouch bandwidth-started\n" + wait_for("go") + "echo '" + ymm_line + "'\n");
                   },
                   false, true, "bandwidth-started", ymm_shown, fps_shown, {}},
        ReportCase{"benchmarks_print_megabytes",
                   [](const std::string& f) {
                     copy_stand_in_benchmarks(f);
                     // Six and a half megabytes of lines, then the result.
                     write_program(f + "/Femsorid.elf",
                                   std::string("#!/bin/sh\nyes 'YMM bandwidth sample 0123456789 0123456789 0123456789"
                                               " 0123456789' | head -n 100000\necho '") +
                                       ymm_line + "'\n");
                     // A line of four megabytes without a line feed of its own before the result.
                     write_program(f + "/Glenwarp.elf",
                                   "#!/bin/sh\nhead -c 4000000 /dev/zero | tr '\\0' 'x'\n"
                                   "printf '\\nFactorizations per second: 987654\\r\\n'\n");
                   },
                   false, true, "", ymm_shown, fps_shown, {}}),
    [](const testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

// Closing the window while the program waits for a shell command ends it once
// the command has ended, with status 0, and runs nothing further.
struct CloseCase {
  const char* name;
  const char* marker;  // a file that appears while a stand-in waits; "" for the loop
  const char* go;      // the pipe that stand-in waits on
  const char* never;   // a file that must not appear once the window is closed
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class QuorvistWindowClosed : public testing::TestWithParam<CloseCase> {};

TEST_P(QuorvistWindowClosed, EndsCleanly) {
  const CloseCase& c = GetParam();
  ScratchFolder folder, home, tools;
  copy_quorvist(folder.path, false);
  copy_stand_in_benchmarks(folder.path);
  // The first probe command and the bandwidth benchmark wait for the test,
  // which lets the one the case is not about go at once.
  write_program(tools.file("dmidecode"), "#!/bin/sh\n[ -f probe-started ] || { touch probe-started; " +
                                             wait_for("probe-go") + "}\nexec " + stand_in_probe + "/dmidecode \"$@\"\n");
  write_program(folder.file("Femsorid.elf"),
                "#!/bin/sh\ntouch bandwidth-started\n" + wait_for("bandwidth-go") + "echo '" + ymm_line + "'\n");
  GoPipes go;
  for (const char* pipe : {"probe-go", "bandwidth-go"}) {
    make_go_pipe(folder.file(pipe));
    if (pipe != std::string(c.go)) go.let_go(folder.file(pipe));
  }

  park_pointer();
  StandIns stand_ins{home.path};
  stand_ins.tools = tools.path;
  Running quorvist(with_stand_ins({{folder.file("Quorvist")}}, stand_ins));
  const std::string marker = folder.file(c.marker);
  const std::string id = wait_for_window(quorvist, [&](const std::string& window) {
    return *c.marker ? fs::exists(marker) : pointer_at_end(window);
  });
  ASSERT_FALSE(id.empty()) << quorvist.finish(0ms).how() << "\n" << quorvist.err().substr(0, 2000);
  ASSERT_TRUE(send_close_request(std::stoul(id)));
  // The request waits in the program's queue while the command runs on.
  if (*c.go) go.let_go(folder.file(c.go));
  EXPECT_EQ(quorvist.finish(60s).how(), "exit 0") << quorvist.err().substr(0, 2000);
  if (*c.never) {
    EXPECT_FALSE(fs::exists(folder.file(c.never))) << c.never;
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, QuorvistWindowClosed,
                         testing::Values(CloseCase{"during_the_probe", "probe-started", "probe-go", "tee.record"},
                                         CloseCase{"during_a_benchmark", "bandwidth-started", "bandwidth-go",
                                                   "Glenwarp.elf.log"},
                                         CloseCase{"in_the_loop", "", "", ""}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// Ostravel in a truly read-only folder: the open fails, the message says so,
// and the status is 7. (A full device and the other unwritable places are
// covered by the pi tests with small builds of the same source.)
TEST(OstravelFault, ReadOnlyFolderEndsWithSeven) {
  if (!read_only_mounts_work()) GTEST_SKIP() << "no mount namespaces here";
  ScratchFolder folder;
  Command ostravel{{"unshare", "-m", "sh", "-c", "mount -t tmpfs -o ro tmpfs \"$1\" && cd \"$1\" && exec \"$2\"", "sh",
                    folder.path, OSTRAVEL}};
  ostravel.deadline = 60s;
  const Outcome outcome = run(ostravel);
  EXPECT_EQ(outcome.how(), "exit 7") << outcome.err;
  EXPECT_EQ(outcome.out.rfind("Current priority is ", 0), 0u) << outcome.out;
  EXPECT_NE(outcome.out.find("\nGortashime: Can't open file Ostravel_CIFRITCHKI.txt.\n"), std::string::npos)
      << outcome.out;
}

}  // namespace
