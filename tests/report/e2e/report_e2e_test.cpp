// The real Quorvist in a real window on a private X server, in a copy of the
// program's folder, with fake tools first on its search path.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "read_back.h"
#include "report_oracle.h"
#include "report_rows.h"
#include "result_cut.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// "KEY=value" lines as xdotool --shell prints them.
int shell_value(const std::string& text, const std::string& key) {
  const size_t at = text.find(key + "=");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 1);
}

struct Folder {
  std::string path;
  Folder() {
    char name[] = "/tmp/report-e2e-XXXXXX";
    path = mkdtemp(name);
  }
  ~Folder() { fs::remove_all(path); }
};

// A copy of what build/bin holds for Quorvist (the program, its pictures, its
// font and the benchmark programs), with fake benchmark programs in place of
// the real ones when asked.
void copy_programs(const std::string& to, bool fake_benchmarks) {
  for (const fs::directory_entry& e : fs::directory_iterator(SUITE_BIN_DIR)) {
    const fs::path& p = e.path();
    const std::string ext = p.extension().string();
    if (e.is_regular_file() &&
        (p.filename() == "Quorvist" || ext == ".png" || ext == ".ttf" || ext == ".elf"))
      fs::copy_file(p, to + "/" + p.filename().string());
  }
  if (!fake_benchmarks) return;
  for (const char* program : {"Femsorid.elf", "Glenwarp.elf", "Ruvalto.elf"})
    fs::copy_file(std::string(FAKE_BENCHMARKS) + "/" + program, to + "/" + program,
                  fs::copy_options::overwrite_existing);
}

class Quorvist {
 public:
  Quorvist(const std::string& folder, const std::string& tools) : folder_(folder) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("PATH=", 0) != 0) env_text.emplace_back(*e);
    env_text.push_back("PATH=" + tools + ":" + std::getenv("PATH"));
    std::vector<char*> env;
    for (std::string& s : env_text) env.push_back(s.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (folder + "/stdout.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (folder + "/stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = folder + "/Quorvist";
    char* args[] = {program.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, args, env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Quorvist() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  bool running() {
    if (ended_) return false;
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      status_ = status;
    }
    return !ended_;
  }
  // The exit status, or -1 if it did not end within the time or ended by a signal.
  int wait_exit(std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(50ms);
    if (!ended_ || !WIFEXITED(status_)) return -1;
    return WEXITSTATUS(status_);
  }
  std::string errors() const { return slurp(folder_ + "/stderr.txt"); }

 private:
  std::string folder_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

std::string window_id() {
  std::string id = output_of("xdotool search --name '^Pervatino: Quorvist' 2>/dev/null");
  return id.substr(0, id.find('\n'));
}

// The benchmark run is over once the pointer rests at the end position the
// runs leave it at; before that it stands at the two progress positions.
bool pointer_at_end(const std::string& id) {
  const std::string window = output_of("xdotool getwindowgeometry --shell " + id);
  const std::string mouse = output_of("xdotool getmouselocation --shell");
  return shell_value(mouse, "X") - shell_value(window, "X") == 1110 &&
         shell_value(mouse, "Y") - shell_value(window, "Y") == 671;
}

display::Image screenshot(const std::string& id, const std::string& folder) {
  const std::string file = folder + "/shot.rgb";
  display::Image img;
  const std::string geometry = output_of("xdotool getwindowgeometry --shell " + id);
  img = display::Image(shell_value(geometry, "WIDTH"), shell_value(geometry, "HEIGHT"));
  std::system(("import -window " + id + " -depth 8 rgb:" + file + " 2>/dev/null").c_str());
  const std::string bytes = slurp(file);
  if (img.w <= 0 || bytes.size() != img.px.size() * 3) return display::Image();
  for (size_t i = 0; i < img.px.size(); ++i)
    img.px[i] = 0xFF000000u | uint32_t(uint8_t(bytes[3 * i])) << 16 |
                uint32_t(uint8_t(bytes[3 * i + 1])) << 8 | uint8_t(bytes[3 * i + 2]);
  return img;
}

// Two equal screenshots in a row: the loop has presented its frame.
display::Image steady_screenshot(const std::string& id, const std::string& folder) {
  display::Image last = screenshot(id, folder);
  for (int tries = 0; tries < 100; ++tries) {
    std::this_thread::sleep_for(100ms);
    display::Image now = screenshot(id, folder);
    if (now.w > 0 && now.w == last.w && now.px == last.px) return now;
    last = now;
  }
  return last;
}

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
  Folder folder;
  copy_programs(folder.path, fake_benchmarks);
  const std::string font_path = folder.path + "/Grivatol-Regular-V01.02b.ttf";
  std::string reason;
  std::unique_ptr<display::Font> font = display::load_font(font_path, 32, reason);
  ASSERT_TRUE(font) << reason;

  Quorvist quorvist(folder.path, tools);
  ASSERT_TRUE(quorvist.started());
  std::string id;
  const auto until = std::chrono::steady_clock::now() + 120s;
  while (quorvist.running() && std::chrono::steady_clock::now() < until) {
    if (id.empty()) id = window_id();
    if (!id.empty() && pointer_at_end(id)) break;
    std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(quorvist.running()) << quorvist.errors();
  ASSERT_FALSE(id.empty());
  ASSERT_TRUE(pointer_at_end(id)) << "the benchmark run did not end";

  // The fake sudo kept each benchmark's log; the last one is the log itself.
  const std::string bandwidth_log = folder.path + "/Femsorid.elf.log";
  const std::string factorization_log = folder.path + "/Glenwarp.elf.log";
  EXPECT_EQ(slurp(folder.path + "/Quorvist.log"), slurp(factorization_log));
  if (fake_benchmarks)
    EXPECT_EQ(slurp(factorization_log),
              "Glenwarp: integer factorizations\nFactorizations per second: 987654\r\n");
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
  std::system(("xdotool windowfocus --sync " + id + " key Down").c_str());
  display::Image scrolled = steady_screenshot(id, folder.path);
  for (int tries = 0; tries < 50 && scrolled.px == shown.px; ++tries)
    scrolled = steady_screenshot(id, folder.path);
  EXPECT_EQ(findings_text(check_report(scrolled, font.get(), 32, rows, nullptr, true, 16)), "");

  std::system(("xdotool windowfocus --sync " + id + " key q").c_str());
  EXPECT_EQ(quorvist.wait_exit(30s), 0) << quorvist.errors();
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
  Folder tools;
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
  run_and_check(FAKE_TOOLS, false, [](const State& s, int failed_reads, const std::string&) {
    EXPECT_EQ(failed_reads, 0);
    EXPECT_EQ(s.L04, "Socket(s):                       1");
  });
}

}  // namespace
