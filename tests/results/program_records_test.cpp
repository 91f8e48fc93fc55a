// The measuring programs record each result as a user's run and a run
// through sudo would, and measure on whatever happens to the results file.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "results/history/history.h"
#include "results/record/machine.h"
#include "tests/support/files.h"
#include "tests/support/poll.h"
#include "tests/support/run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scratch_state.h"

namespace {

using namespace support;

namespace fs = std::filesystem;

const auto* const scratch_state = ::testing::AddGlobalTestEnvironment(new ScratchStateHome);

// Runs a command line with `environment` ("NAME=value ..." for env) before it.
Outcome run(const std::string& environment, const std::string& command) {
  return run_shell("env " + environment + " " + command);
}

History history_at(const std::string& file) {
  std::istringstream in(read_file(file));
  return read_history(in);
}

// The figure as the last line shows it: its last run of digits and commas.
std::string shown_figure(const std::string& last_line) {
  const size_t end = last_line.find_last_of("0123456789") + 1;
  const size_t begin = last_line.find_last_not_of("0123456789,", end - 1) + 1;
  std::string digits;
  for (const char c : last_line.substr(begin, end - begin))
    if (c != ',') digits += c;
  return digits;
}

struct Program {
  const char* name;
  std::string command;
  const char* result_start;  // how the last line starts
  const char* unit;
  size_t samples;  // repetitions, or at least this many per-second rates
  std::function<void(const Record&)> check_measured;
};

const Program measuring_programs[] = {
    {"Ruvalto.elf", std::string(RUVALTO_PATH) + " 2 max 2", "XMM copy, ", "MB/s", 2,
     [](const Record& r) {
       const auto& m = std::get<BandwidthSettings>(r.settings);
       EXPECT_EQ(m.copy, "XMM");
       EXPECT_EQ(m.figure, "best");
       EXPECT_EQ(m.repetitions, 2);
       EXPECT_EQ(m.buffer_bytes, 2u << 20);
       EXPECT_GE(m.threads.value_or(0), 1);
       ASSERT_TRUE(r.spread);
       EXPECT_DOUBLE_EQ(r.figure, r.spread->best);
     }},
    {"Femsorid.elf", std::string(FEMSORID_PATH) + " 3 avg 1", "YMM copy, ", "MB/s", 3,
     [](const Record& r) {
       const auto& m = std::get<BandwidthSettings>(r.settings);
       EXPECT_EQ(m.copy, "YMM");
       EXPECT_EQ(m.figure, "mean");
       EXPECT_EQ(m.repetitions, 3);
       EXPECT_EQ(m.buffer_bytes, 1u << 20);
       ASSERT_TRUE(r.spread);
       EXPECT_DOUBLE_EQ(r.figure, r.spread->mean);
     }},
    {"Glenwarp.elf", std::string(GLENWARP_PATH) + " 0.3", "Factorizations per second, ", "FPS", 1,
     [](const Record& r) {
       const auto& m = std::get<FactorizationSettings>(r.settings);
       EXPECT_GE(m.threads.value_or(0), 1);
       ASSERT_TRUE(m.seconds && m.factored);
       // The seconds and numbers after the warm-up: here one sample, whose rate is the figure.
       EXPECT_NEAR(*m.seconds, 0.3, 0.2);
       EXPECT_NEAR(r.figure, static_cast<double>(*m.factored) / *m.seconds, r.figure * 0.01 + 0.1);
     }},
};

bool no_avx(const Outcome& outcome) {
  return outcome.status == 1 && outcome.last_line().find("no AVX") != std::string::npos;
}

TEST(ProgramRecords, EachRunLeavesOneRecordThatReadsBack) {
  const Machine machine = this_machine();
  for (const Program& program : measuring_programs) {
    SCOPED_TRACE(program.name);
    ScratchFolder state;
    const std::time_t before = std::time(nullptr);
    const Outcome outcome = run("XDG_STATE_HOME=" + state.path, program.command);
    const std::time_t after = std::time(nullptr);
    if (no_avx(outcome)) continue;
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.last_line().rfind(program.result_start, 0), 0u) << outcome.last_line();

    const History history = history_at(state.path + "/quorvist/results.jsonl");
    EXPECT_EQ(history.corrupt_lines, 0u);
    ASSERT_EQ(history.records.size(), 1u);
    const Record& r = history.records[0];
    EXPECT_EQ(r.program, program.name);
    EXPECT_EQ(r.version, QUORVIST_VERSION);
    EXPECT_EQ(r.unit, program.unit);
    EXPECT_GE(r.time, before);
    EXPECT_LE(r.time, after);
    // The record keeps a tenth, the line a whole number, each rounded from the
    // same measurement: 8,287.46 is shown as 8,287 and recorded as 8,287.5.
    const std::string shown = shown_figure(outcome.last_line());
    ASSERT_FALSE(shown.empty()) << outcome.last_line();
    EXPECT_NEAR(r.figure, std::stod(shown), 0.55) << outcome.last_line();
    ASSERT_TRUE(r.spread);
    EXPECT_LE(r.spread->median, r.spread->best);
    EXPECT_FALSE(r.noisy) << "fewer than six samples give no interval, so none too wide";
    ASSERT_TRUE(r.median_interval) << "a record of this version says what ended the run";
    EXPECT_FALSE(r.median_interval->interval) << "fewer than six samples";
    EXPECT_EQ(r.median_interval->end, RunEnd::length_given);
    // The last line has room for one doubt: a disturbance, else a noisy interval.
    std::string disturbance;
    for (const RecordFlag& flag : r.flags)
      if (disturbance.empty() && (flag.name == "busy" || flag.name == "throttled" || flag.name == "hot" ||
                                  flag.name == "on battery"))
        disturbance = flag.name;
    const std::string doubt = !disturbance.empty() ? disturbance + (program.unit == std::string("FPS") ? ", " : ": ")
                              : r.noisy             ? "+-"
                                                    : "";
    if (doubt.empty()) {
      EXPECT_EQ(outcome.last_line().find("spread "), std::string::npos) << outcome.last_line();
      EXPECT_EQ(outcome.last_line().find(": +-"), std::string::npos) << outcome.last_line();
    } else {
      EXPECT_NE(outcome.last_line().find(doubt), std::string::npos) << outcome.last_line();
    }
    program.check_measured(r);
    ASSERT_TRUE(r.samples);
    EXPECT_GE(r.samples->size(), program.samples);
    ASSERT_TRUE(r.conditions);
    EXPECT_EQ(r.conditions->run.start.kernel, machine.kernel);
    EXPECT_FALSE(r.conditions->run.start.processors.empty());
    EXPECT_GE(r.conditions->run.sampler.samples, 2u);
    EXPECT_EQ(r.machine.processor, machine.processor);
    EXPECT_EQ(r.machine.processors, machine.processors);
    EXPECT_EQ(r.machine.memory_bytes, machine.memory_bytes);
    EXPECT_EQ(r.machine.kernel, machine.kernel);
    EXPECT_EQ(r.machine.host, machine.host);
  }
}

// A per-core run: a line for every processor the kernel knows, a last line
// the front end's cut keeps as a figure, and one record holding each
// processor's own figure.
TEST(ProgramRecords, PerCoreRunRecordsEveryProcessor) {
  ScratchFolder state;
  const Outcome outcome = run("XDG_STATE_HOME=" + state.path, std::string(GLENWARP_PATH) + " --per-core 0.1");
  ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  const Machine machine = this_machine();
  for (int processor = 0; processor < machine.processors; ++processor)
    EXPECT_NE(outcome.out.find("\nprocessor " + std::to_string(processor) + "  "), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.last_line().rfind("Factorizations per second, one processor at a time: lowest ", 0), 0u)
      << outcome.last_line();

  const History history = history_at(state.path + "/quorvist/results.jsonl");
  ASSERT_EQ(history.records.size(), 1u);
  const Record& r = history.records[0];
  EXPECT_TRUE(per_core(r));
  const std::vector<ProcessorEntry>& processors = r.per_processor;
  ASSERT_EQ(processors.size(), static_cast<size_t>(machine.processors)) << r.json.dump();
  double sum = 0;
  for (const ProcessorEntry& entry : processors) {
    ASSERT_EQ(entry.state, "measured") << r.json.dump();
    ASSERT_TRUE(entry.figure);
    EXPECT_GT(*entry.figure, 0);
    EXPECT_TRUE(entry.conditions);
    sum += *entry.figure;
  }
  EXPECT_NEAR(r.figure, sum / static_cast<double>(processors.size()), 0.1);

  for (const char* arguments : {" --per-core 0", " --per-core 1 2", " --per-core soon", " 1 --per-core"}) {
    const Outcome refused = run("XDG_STATE_HOME=" + state.path, std::string(GLENWARP_PATH) + arguments);
    EXPECT_EQ(refused.status, 2) << arguments;
  }
}

// The processor time a process has used so far, in ticks; -1 when it is gone.
long long used_ticks(pid_t pid) {
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  const size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return -1;
  std::istringstream fields(stat.substr(name_end + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 13 && fields >> field; ++i) {
  }
  fields >> utime >> stime;
  return utime + stime;
}

// A measurement sharing its processor with a busy loop says so in its record.
TEST(ProgramRecords, AMeasurementBesideABusyLoopIsFlaggedBusy) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  int processor = 0;
  while (!CPU_ISSET(processor, &allowed)) ++processor;
  const std::string pin = "taskset -c " + std::to_string(processor) + " ";

  Running loop(Command({"taskset", "-c", std::to_string(processor), "sh", "-c", "while :; do :; done"}));
  ASSERT_TRUE(loop.started());
  // Measure only once the loop is spinning: a tenth of a second of its own processor time.
  ASSERT_TRUE(support::wait_until(std::chrono::seconds(30), [&] {
    return used_ticks(loop.pid()) >= sysconf(_SC_CLK_TCK) / 10;
  }, std::chrono::milliseconds(20))) << "the busy loop never ran";

  ScratchFolder state;
  const Outcome outcome = run("XDG_STATE_HOME=" + state.path, pin + GLENWARP_PATH + " 1");
  ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  const History history = history_at(state.path + "/quorvist/results.jsonl");
  ASSERT_EQ(history.records.size(), 1u);
  const Record& r = history.records[0];
  ASSERT_TRUE(r.conditions);
  EXPECT_EQ(r.conditions->run.start.processors, std::vector<int>{processor});
  std::string flags;
  for (const RecordFlag& flag : r.flags) flags += flag.name + ": " + flag.reason + "\n";
  EXPECT_NE(flags.find("busy: others took"), std::string::npos) << flags << r.json.dump();
}

// However the results file fails, the measurement stands: the result line
// is the last line, the exit status is the measurement's, and standard error
// says what became of the record.
TEST(ProgramRecords, ABrokenResultsFileNeverStopsAMeasurement) {
  struct Case {
    const char* name;
    std::function<void(const std::string& state)> lay_out;
    const char* told;  // on standard error after "was not recorded in <file>: "; "" when recorded
  };
  const Case cases[] = {
      {"a file where the state folder should be",
       [](const std::string& state) { std::ofstream(state + "/quorvist") << "a file"; },
       "cannot make the folder /tmp/"},
      {"a full disk",
       [](const std::string& state) {
         fs::create_directory(state + "/quorvist");
         fs::create_symlink("/dev/full", state + "/quorvist/results.jsonl");
       },
       "cannot write: No space left on device"},
      {"a corrupt file",
       [](const std::string& state) {
         fs::create_directory(state + "/quorvist");
         std::ofstream(state + "/quorvist/results.jsonl") << "\x01garbage{\"time\":";
       },
       ""},
  };
  for (const Case& c : cases) {
    for (const Program& program : {measuring_programs[0], measuring_programs[2]}) {
      SCOPED_TRACE(std::string(c.name) + ", " + program.name);
      ScratchFolder state;
      c.lay_out(state.path);
      const Outcome outcome = run("XDG_STATE_HOME=" + state.path, program.command);
      ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
      EXPECT_EQ(outcome.last_line().rfind(program.result_start, 0), 0u) << outcome.last_line();
      EXPECT_NE(shown_figure(outcome.last_line()), "") << outcome.last_line();
      const std::string file = state.path + "/quorvist/results.jsonl";
      if (*c.told == '\0') {
        EXPECT_EQ(outcome.err, "");
        const History history = history_at(file);
        EXPECT_EQ(history.records.size(), 1u);
        EXPECT_EQ(history.corrupt_lines, 1u);
      } else {
        EXPECT_EQ(outcome.err.rfind(std::string(program.name) + ": the result was not recorded in " + file + ": ", 0),
                  0u)
            << outcome.err;
        EXPECT_NE(outcome.err.find(c.told), std::string::npos) << outcome.err;
      }
    }
  }
}

// Root started through sudo records in the folder of the user who ran sudo,
// and what it makes there belongs to that user.
TEST(ProgramRecords, ASudoRunRecordsForTheInvokingUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, as under sudo";
  ScratchFolder scratch;
  ASSERT_EQ(chmod(scratch.path.c_str(), 0755), 0);
  const std::string state = scratch.path + "/state";
  ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
  ASSERT_EQ(chown(state.c_str(), 65534, 65534), 0);
  const Outcome outcome = run("SUDO_UID=65534 SUDO_GID=65534 SUDO_USER=nobody XDG_STATE_HOME=" + state,
                              measuring_programs[2].command);
  ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(outcome.err, "");
  const std::string file = state + "/quorvist/results.jsonl";
  for (const std::string& path : {state + "/quorvist", file}) {
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0) << path;
    EXPECT_EQ(status.st_uid, 65534u) << path;
    EXPECT_EQ(status.st_gid, 65534u) << path;
  }
  EXPECT_EQ(history_at(file).records.size(), 1u);
}

}  // namespace
