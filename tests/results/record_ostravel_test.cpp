// record-ostravel: Ostravel's output passes through unchanged and its run is
// recorded from the last progress line and the digits file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "results/history/history.h"
#include "results/ostravel/ostravel_output.h"
#include "tests/support/files.h"
#include "tests/support/run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scratch_state.h"

namespace {

using namespace support;

namespace fs = std::filesystem;

// Registering ScratchStateHome as a global gtest environment makes gtest own the object and run
// its setup once before any test here and its teardown after all of them. The pointer is kept only
// so that the call runs during static initialisation.
const auto* const scratch_state = ::testing::AddGlobalTestEnvironment(new ScratchStateHome);

// Each row is a raw output and the fields finish() must give. The reader takes the count and rate
// from the last progress line ended by '\r'. "the last line cut short" expects 12,345 and 1,234,
// from the whole line before the fragment. The stop line supplies stopped and kept. The "with N
// threads" form of the announcement supplies threads.
TEST(OstravelOutput, ReadsTheAnnouncementAndTheLastProgressLine) {
  // started and announced come from the announcement, progressed, digits and rate from a finished
  // progress line, and stopped and kept from the stop line. The defaulted members let the shorter
  // rows leave them out.
  struct Case {
    const char* name;
    std::string output;
    bool started;
    int64_t announced;
    bool progressed;
    int64_t digits, rate;
    bool stopped = false;
    int64_t kept = 0;
    int64_t threads = 0;
  };
  // The priority line before the announcement must be passed over. "1,000,000" must read as
  // 1000000, so thousands separators are dropped when the numbers are parsed.
  const std::string head = "Current priority is -20.\nDumping 1,000,000 digits to 'Ostravel_CIFRITCHKI.txt' ...\n";
  // "a whole run" ends on "Digits-So-Far = 1,000,000; ... 2,817 DPS", giving 1000000 and 2817.
  // Rows without an announcement, including the bare "Digits-So-Far = 5\r", must leave every field
  // false or zero.
  const Case cases[] = {
      {"a whole run", head +
                          "|; Digits-So-Far = 1; Digits-Per-Second = 1 DPS; ETA: 500,000 seconds\r"
                          "/; Digits-So-Far = 1,000,000; Digits-Per-Second = 2,817 DPS; ETA: 000,000 seconds\r",
       true, 1000000, true, 1000000, 2817},
      {"a line end after the last line",
       head + "-; Digits-So-Far = 12,345; Digits-Per-Second = 1,234 DPS; ETA: 000,799 seconds\r\n", true, 1000000,
       true, 12345, 1234},
      {"the last line cut short", head +
                                      "-; Digits-So-Far = 12,345; Digits-Per-Second = 1,234 DPS; ETA: 000,799 seconds\r"
                                      "\\; Digits-So-Far = 12,3",
       true, 1000000, true, 12345, 1234},
      {"stopped by a signal", head +
                                  "-; Digits-So-Far = 12,345; Digits-Per-Second = 1,234 DPS; ETA: 000,799 seconds\r\n"
                                  "Stopped by SIGINT: Ostravel_CIFRITCHKI.txt holds 12,345 digits.\n",
       true, 1000000, true, 12345, 1234, true, 12345},
      {"no progress yet", head, true, 1000000, false, 0, 0},
      {"a run on threads",
       "Dumping 1,000,000 digits to 'Ostravel_CIFRITCHKI.txt' with 12 threads ...\n"
       "|; Digits-So-Far = 1; Digits-Per-Second = 1 DPS; ETA: 500,000 seconds\r",
       true, 1000000, true, 1, 1, false, 0, 12},
      {"a run on one thread of the pipeline",
       "Dumping 100 digits to 'Ostravel_CIFRITCHKI.txt' with 1 thread ...\n", true, 100, false, 0, 0,
       false, 0, 1},
      {"no announcement: the file could not be opened",
       "Current priority is 0.\nGortashime: Can't open file Ostravel_CIFRITCHKI.txt.\n", false, 0, false, 0, 0},
      {"another program's words", "Digits-So-Far = 5\r", false, 0, false, 0, 0},
      {"nothing", "", false, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Whole, and a byte at a time: the pieces a pipe hands over must not matter.
    OstravelOutputReader whole, bytewise;
    whole.feed(c.output.data(), c.output.size());
    for (const char byte : c.output) bytewise.feed(&byte, 1);
    // Both readers are checked against the same row. A line split over many feed calls must
    // therefore give the same fields as one handed over whole.
    for (OstravelOutputReader* reader : {&whole, &bytewise}) {
      // finish() closes the stream. A tail with no '\r' or '\n', as in the cut-short row, must not
      // be taken as a progress line.
      const OstravelOutput out = reader->finish();
      EXPECT_EQ(out.started, c.started) << c.name;
      EXPECT_EQ(out.announced_digits, c.announced) << c.name;
      EXPECT_EQ(out.progressed, c.progressed) << c.name;
      EXPECT_EQ(out.digits, c.digits) << c.name;
      EXPECT_EQ(out.digits_per_second, c.rate) << c.name;
      EXPECT_EQ(out.stopped, c.stopped) << c.name;
      EXPECT_EQ(out.digits_kept, c.kept) << c.name;
      EXPECT_EQ(out.threads, c.threads) << c.name;
    }
  }
}

// check_digits_file counts decimals after a leading "3." up to the first byte that is not a digit.
// "3.14x59" gives 3 and "4.14159" gives 0. complete needs at least the announced count, a nonzero
// announced size and no trailing bytes. "3.14159\n" has six digits but is not complete.
TEST(OstravelOutput, DigitsFileIsCompleteWhenWholeAndWellFormed) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file
    int64_t announced;
    bool readable;
    int64_t digits;
    bool complete;
  };
  const Case cases[] = {
      {"exactly", "3.14159", 6, true, 6, true},
      {"a few more, as a run may write", "3.1415926", 6, true, 8, true},
      {"short", "3.1415", 6, true, 5, false},
      {"not pi's form", "4.14159", 6, true, 0, false},
      {"a stray byte", "3.14x59", 6, true, 3, false},
      {"a line end", "3.14159\n", 6, true, 6, false},
      {"empty", "", 6, true, 0, false},
      {"no file", nullptr, 6, false, 0, false},
      {"no announced size", "3.14159", 0, true, 6, false},
  };
  for (const Case& c : cases) {
    // Each case gets a new folder, so the "no file" case cannot see a file left by an earlier
    // case.
    ScratchFolder folder;
    const std::string path = folder.path + "/Ostravel_CIFRITCHKI.txt";
    // Binary mode writes the bytes as given. A null content leaves no file at all.
    if (c.content != nullptr) std::ofstream(path, std::ios::binary) << c.content;
    const DigitsFile file = check_digits_file(path, c.announced);
    EXPECT_EQ(file.readable, c.readable) << c.name;
    EXPECT_EQ(file.digits, c.digits) << c.name;
    EXPECT_EQ(file.complete, c.complete) << c.name;
  }
}

// record-ostravel with `arguments` in `folder`, with `environment` for env.
Outcome record_ostravel(const std::string& folder, const std::string& environment,
                        const std::string& arguments) {
  // cd makes the digits file land in `folder`. exec replaces the shell with env and then the
  // recorder, so the status or signal the Outcome shows is the recorder's own. `arguments` is not
  // quoted, so the shell splits it into words.
  return run_shell("cd " + folder + " && exec env " + environment + " " RECORD_OSTRAVEL_PATH " " + arguments);
}

// A stand-in Ostravel: prints `output` exactly (printf escapes), leaves
// `digits` in its digits file and ends with `ending` (a shell command).
std::string stand_in(const std::string& folder, const std::string& output, const std::string& digits,
                     const std::string& ending) {
  // The script prints `output` through printf inside single quotes, so escapes like \n, \r and
  // \047 become bytes only then. It then writes `digits` into the digits file in its working
  // folder and runs `ending` last, for example "exit 7" or "kill -TERM $$".
  const std::string path = folder + "/stand-in";
  std::ofstream(path) << "#!/bin/sh\nprintf '" << output << "'\nprintf '" << digits
                      << "' > Ostravel_CIFRITCHKI.txt\n"
                      << ending << "\n";
  // Replacing the permissions with owner_all lets the file be executed as a program.
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

// Reads the history that a run with XDG_STATE_HOME set to `state` leaves in
// quorvist/results.jsonl.
History records_in(const std::string& state) {
  std::istringstream in(read_file(state + "/quorvist/results.jsonl"));
  return read_history(in);
}

// The escapes are doubled so that the script receives \n, \r and \047 for printf to turn into
// bytes. The last progress line reports 101 digits at 101 DPS against an announced 100.
const std::string run_output =
    "Current priority is 0.\\nDumping 100 digits to \\047Ostravel_CIFRITCHKI.txt\\047 ...\\n"
    "|; Digits-So-Far = 1; Digits-Per-Second = 1 DPS; ETA: 000,050 seconds\\r"
    "/; Digits-So-Far = 101; Digits-Per-Second = 101 DPS; ETA: 000,000 seconds\\r";
// The same output as the bytes printf emits. The recorder must pass it on unchanged.
const std::string run_output_bytes =
    "Current priority is 0.\nDumping 100 digits to 'Ostravel_CIFRITCHKI.txt' ...\n"
    "|; Digits-So-Far = 1; Digits-Per-Second = 1 DPS; ETA: 000,050 seconds\r"
    "/; Digits-So-Far = 101; Digits-Per-Second = 101 DPS; ETA: 000,000 seconds\r";
// "3." followed by a hundred decimals, which meets the announced 100. The prefixes of 40, 42 and
// 60 characters used below hold 38, 40 and 58 decimals.
const std::string hundred_decimals =
    "3.1415926535897932384626433832795028841971693993751058209749445923078164062862089986280348253421170679";

TEST(RecordOstravel, PassesTheOutputOnAndRecordsTheRun) {
  struct Case {
    const char* name;
    std::string output;  // printf form
    std::string expected_output;
    std::string digits;
    std::string ending;
    int status;
    bool signalled;
    bool recorded;
    bool complete;
    // 101 is the count in run_output's last progress line. Only the Ctrl-C row, whose stop line
    // says 41, differs.
    int recorded_digits = 101;
  };
  // A signalled ending is expected as status 128 plus the signal number, 143 for SIGTERM and 130
  // for SIGINT. Rows with no announcement ("the file not opened", "help") must record nothing. "a
  // short file" exits 0, yet its 58 decimals fall short of 100, so the run is incomplete.
  const Case cases[] = {
      {"a whole run", run_output, run_output_bytes, hundred_decimals, "exit 0", 0, false, true, true},
      {"a failed write", run_output + "Gortashime: Can\\047t write file Ostravel_CIFRITCHKI.txt.\\n",
       run_output_bytes + "Gortashime: Can't write file Ostravel_CIFRITCHKI.txt.\n", hundred_decimals, "exit 7", 7,
       false, true, false},
      {"stopped halfway", run_output, run_output_bytes, hundred_decimals.substr(0, 40), "kill -TERM $$", 128 + 15, true,
       true, false},
      {"stopped by Ctrl-C: the count the stop line gives",
       run_output + "\\nStopped by SIGINT: Ostravel_CIFRITCHKI.txt holds 41 digits.\\n",
       run_output_bytes + "\nStopped by SIGINT: Ostravel_CIFRITCHKI.txt holds 41 digits.\n",
       hundred_decimals.substr(0, 42), "kill -INT $$", 128 + 2, true, true, false, 41},
      {"a short file", run_output, run_output_bytes, hundred_decimals.substr(0, 60), "exit 0", 0, false, true, false},
      {"the file not opened", "Current priority is 0.\\nGortashime: Can\\047t open file Ostravel_CIFRITCHKI.txt.\\n",
       "Current priority is 0.\nGortashime: Can't open file Ostravel_CIFRITCHKI.txt.\n", "", "exit 7", 7, false, false,
       false},
      {"help: nothing measured", "usage: Ostravel\\n", "usage: Ostravel\n", "", "exit 0", 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // `state` serves as XDG_STATE_HOME, so each case starts with an empty history.
    ScratchFolder folder, state;
    const std::string program = stand_in(folder.path, c.output, c.digits, c.ending);
    const Outcome outcome = record_ostravel(folder.path, "XDG_STATE_HOME=" + state.path, program);
    EXPECT_EQ(outcome.out, c.expected_output);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.signalled, c.signalled) << "ends the way the program did";
    EXPECT_EQ(outcome.err, "");
    // The recorder must only read the digits file. The file still holding exactly what the script
    // wrote shows that.
    EXPECT_EQ(read_file(folder.path + "/Ostravel_CIFRITCHKI.txt"), c.digits) << "the digits file was touched";
    const History history = records_in(state.path);
    EXPECT_EQ(history.corrupt_lines, 0u);
    // ASSERT stops the case here, so the records[0] access below never runs on an empty history.
    ASSERT_EQ(history.records.size(), c.recorded ? 1u : 0u);
    if (!c.recorded) continue;
    const Record& r = history.records[0];
    const auto& m = std::get<PiDigitsSettings>(r.settings);
    EXPECT_EQ(r.program, "Ostravel");
    EXPECT_EQ(r.unit, "DPS");
    // The figure is the last progress line's rate, 101 DPS, in every recorded row, whatever the
    // digit count.
    EXPECT_EQ(r.figure, 101);
    EXPECT_EQ(m.digits, static_cast<uint64_t>(c.recorded_digits));
    EXPECT_EQ(m.announced_digits, 100u);
    EXPECT_EQ(m.exit_status, c.status);
    EXPECT_EQ(m.complete, c.complete);
    EXPECT_FALSE(m.engine) << "a program that does not answer --engine names none";
    // value_or(0) makes a missing duration fail as well as a zero one.
    EXPECT_GT(m.seconds.value_or(0), 0.0);
    // A pi run gives one rate and no samples, so no spread is recorded.
    EXPECT_FALSE(r.spread.has_value());
  }
}

TEST(RecordOstravel, TheRealProgramsRunIsRecorded) {
  ScratchFolder folder, state;
  const Outcome outcome = record_ostravel(folder.path, "XDG_STATE_HOME=" + state.path, OSTRAVEL_SMALL);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // The output ends in '\r', so the search starts at size()-2 to find the '\r' before the final
  // one. The +1 gives the start of the last progress line, shown only when the assertion fails.
  const size_t last_line = outcome.out.rfind('\r', outcome.out.size() - 2) + 1;
  // Parsing the shown output again lets the record be compared with what the user saw.
  OstravelOutputReader reader;
  reader.feed(outcome.out.data(), outcome.out.size());
  const OstravelOutput shown = reader.finish();
  const History history = records_in(state.path);
  ASSERT_EQ(history.records.size(), 1u) << outcome.out.substr(last_line);
  const Record& r = history.records[0];
  const auto& m = std::get<PiDigitsSettings>(r.settings);
  EXPECT_TRUE(m.complete == true);
  EXPECT_EQ(m.announced_digits, 1000u);
  // A run may write more digits than it announced, so this checks for at least 1000 rather than
  // exactly 1000.
  EXPECT_GE(m.digits.value_or(0), 1000u);
  EXPECT_EQ(m.digits, static_cast<uint64_t>(shown.digits));
  EXPECT_EQ(r.figure, static_cast<double>(shown.digits_per_second));
  EXPECT_TRUE(r.conditions);
  const std::string engine = m.engine.value_or("none");
  // Each engine must be one of four names. The "none" fallback for a missing engine fails here.
  EXPECT_TRUE(engine == "avx512" || engine == "avx2" || engine == "sse2" || engine == "portable") << engine;
  // One rate for the whole run: nothing to judge its noise by.
  ASSERT_FALSE(r.flags.empty());
  EXPECT_EQ(r.flags.back().name, "no interval");
}

// A run on threads is recorded with its count; one without names none, as
// every run did before the option came.
TEST(RecordOstravel, RecordsTheThreadCountOfARunOnThreads) {
  // "" runs without --threads and "3" adds "--threads 3". *threads tests for an empty text.
  for (const char* threads : {"", "3"}) {
    SCOPED_TRACE(threads);
    ScratchFolder folder, state;
    const std::string arguments = OSTRAVEL_SMALL + std::string(*threads ? " --threads " : "") + threads;
    const Outcome outcome = record_ostravel(folder.path, "XDG_STATE_HOME=" + state.path, arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const History history = records_in(state.path);
    ASSERT_EQ(history.records.size(), 1u);
    const Record& r = history.records[0];
    const auto& m = std::get<PiDigitsSettings>(r.settings);
    EXPECT_TRUE(m.complete == true);
    if (*threads) {
      EXPECT_EQ(m.threads, 3);
    } else {
      // The record's JSON is printed on failure to show which thread value was written.
      EXPECT_FALSE(m.threads) << r.json.dump();
    }
  }
}

// kill, timeout and a session's end send SIGTERM to the recorder, the
// launcher's process: Ostravel gets it too, keeps its digits, and the run is
// recorded as stopped with what its file holds.
TEST(RecordOstravel, TerminationReachesOstravelAndTheStoppedRunIsRecorded) {
  ScratchFolder folder, state;
  // The recorder is started directly, with no shell, so the SIGTERM sent to running.pid() reaches
  // the recorder itself.
  Command command{{RECORD_OSTRAVEL_PATH, OSTRAVEL_SHIPPED}};
  command.dir = folder.path;
  command.env = {"XDG_STATE_HOME=" + state.path};
  Running running(command);
  ASSERT_TRUE(running.started());
  bool sent = false;
  // The callback sends SIGTERM once, only after the first '\r' shows that progress lines have
  // begun. `sent` keeps it to one send, since kill returns 0 on success.
  const Outcome outcome = running.finish(std::chrono::seconds(60), [&] {
    if (!sent && running.out().find('\r') != std::string::npos) sent = kill(running.pid(), SIGTERM) == 0;
    return false;
  });
  // The recorder must end by the signal within the 60-second limit rather than be killed. how()
  // and the output explain any failure.
  ASSERT_TRUE(outcome.signalled && !outcome.killed) << outcome.how() << "\n" << outcome.out;
  EXPECT_EQ(outcome.status, 128 + SIGTERM);

  OstravelOutputReader reader;
  reader.feed(outcome.out.data(), outcome.out.size());
  const OstravelOutput shown = reader.finish();
  ASSERT_TRUE(shown.stopped) << outcome.out;
  // The stop line's count must equal the last progress count.
  EXPECT_EQ(shown.digits_kept, shown.digits);
  // The file on disk must hold that many digits. The announced size affects only `complete`, not
  // the count.
  EXPECT_EQ(check_digits_file(folder.file("Ostravel_CIFRITCHKI.txt"), 1000000).digits, shown.digits_kept);
  const History history = records_in(state.path);
  ASSERT_EQ(history.records.size(), 1u);
  const Record& r = history.records[0];
  const auto& m = std::get<PiDigitsSettings>(r.settings);
  EXPECT_TRUE(m.complete == false);
  EXPECT_EQ(m.digits, static_cast<uint64_t>(shown.digits_kept));
  EXPECT_EQ(m.exit_status, 128 + SIGTERM);
}

TEST(RecordOstravel, ABrokenResultsFileLeavesTheRunAlone) {
  ScratchFolder folder, state;
  // Putting a file where the quorvist folder belongs keeps the recorder from creating the results
  // folder.
  std::ofstream(state.path + "/quorvist") << "a file in the folder's place";
  const std::string program = stand_in(folder.path, run_output, hundred_decimals, "exit 0");
  const Outcome outcome = record_ostravel(folder.path, "XDG_STATE_HOME=" + state.path, program);
  EXPECT_EQ(outcome.out, run_output_bytes);
  EXPECT_EQ(outcome.status, 0);
  // rfind(..., 0) == 0 tests for a prefix. The message must start by naming the results path, and
  // the run's output and status must still pass through.
  EXPECT_EQ(outcome.err.rfind("Ostravel: the result was not recorded in " + state.path + "/quorvist/results.jsonl: ", 0),
            0u)
      << outcome.err;
}

// An empty output_part or error_part always matches, because find("") returns 0. A missing program
// gives 2, and one that cannot be run gives 127.
TEST(RecordOstravel, ArgumentsHelpAndVersion) {
  struct Case {
    const char* arguments;
    int status;
    const char* output_part;
    const char* error_part;
  };
  const Case cases[] = {
      {"--help", 0, "usage: " RECORD_OSTRAVEL_PATH " PROGRAM [ARGUMENT...]", ""},
      {"--version", 0, "record-ostravel (Quorvist benchmark suite) " QUORVIST_VERSION "\n", ""},
      {"", 2, "", "the program to run is missing"},
      {"/nonexistent/Ostravel", 127, "", "cannot run /nonexistent/Ostravel: No such file or directory"},
  };
  ScratchFolder folder, state;
  for (const Case& c : cases) {
    const Outcome outcome = record_ostravel(folder.path, "XDG_STATE_HOME=" + state.path, c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.arguments;
    EXPECT_NE(outcome.out.find(c.output_part), std::string::npos) << c.arguments << ": " << outcome.out;
    EXPECT_NE(outcome.err.find(c.error_part), std::string::npos) << c.arguments << ": " << outcome.err;
  }
  // None of the four invocations may create the state folder.
  EXPECT_FALSE(fs::exists(state.path + "/quorvist")) << "something was recorded";
}

}  // namespace
