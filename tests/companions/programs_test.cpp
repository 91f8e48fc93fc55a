// The three programs run as the front end runs them, at short settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "frontend/report/result_cut.h"
#include "tests/support/files.h"
#include "tests/support/run.h"
#include "tests/support/scratch_state.h"

namespace {

using namespace support;

// Registering at namespace scope installs ScratchStateHome before any test runs; gtest owns the
// object, so the pointer is kept only so the call runs.
const auto* const scratch_state = ::testing::AddGlobalTestEnvironment(new ScratchStateHome);

// One build of the bandwidth program: its path and the register width its result line starts with.
struct BandwidthProgram {
  const char* path;
  const char* width;
};

// gtest prints a parameter through PrintTo, so failures name the build by its width.
void PrintTo(const BandwidthProgram& program, std::ostream* out) { *out << program.width << " build"; }

class BandwidthProgramTest : public ::testing::TestWithParam<BandwidthProgram> {};

TEST_P(BandwidthProgramTest, ShortRunEndsWithAResultLine) {
  // Arguments 2 max 4 ask for the best of two 4 MiB copies, as the checks on the last line below
  // expect; 2>&1 merges both streams into the captured output.
  const Outcome best = run_shell(std::string(GetParam().path) + " 2 max 4 2>&1");
  // A build that exits with status 1 and reports no AVX is skipped instead of failed.
  if (best.status == 1 && best.last_line().find("no AVX") != std::string::npos) GTEST_SKIP() << best.last_line();
  ASSERT_EQ(best.status, 0) << best.out;
  // The cut line must start with the width and " copy, ", checked by rfind at position 0, which
  // only matches a prefix, and it must end in " MB/s".
  const std::string kept = report::cut_bandwidth_line(best.last_line());
  EXPECT_EQ(kept.rfind(std::string(GetParam().width) + " copy, ", 0), 0u) << best.out;
  EXPECT_NE(kept.find(": bandwidth "), std::string::npos) << kept;
  EXPECT_NE(best.last_line().find("observed best of 2 copies of 4 MiB"), std::string::npos) << best.last_line();
  EXPECT_EQ(kept.substr(kept.size() - 5), " MB/s") << kept;
  EXPECT_NE(best.out.find("destination checksum: correct"), std::string::npos) << best.out;
  EXPECT_NE(best.out.find("repetition 2: "), std::string::npos) << best.out;

  // A one-repetition average run checks the mean wording.
  const Outcome mean = run_shell(std::string(GetParam().path) + " 1 avg 2 2>&1");
  ASSERT_EQ(mean.status, 0) << mean.out;
  // ", mean" stays in the head, before or after a doubt ("busy") in the thread count's place.
  const std::string kept_mean = report::cut_bandwidth_line(mean.last_line());
  EXPECT_NE(kept_mean.find(", mean"), std::string::npos) << mean.out;
  EXPECT_NE(kept_mean.find(": bandwidth "), std::string::npos) << mean.out;
}

TEST_P(BandwidthProgramTest, BadArgumentsAreRefusedWithAReason) {
  for (const char* arguments : {" 0 max", " 6 median", " 6 max 4 more", " six"}) {
    // Redirecting 2>&1 before >/dev/null sends standard error to the capture and standard output
    // to nothing, so only the error text is checked.
    const Outcome outcome = run_shell(std::string(GetParam().path) + arguments + " 2>&1 >/dev/null");
    EXPECT_EQ(outcome.status, 2) << arguments;
    EXPECT_NE(outcome.out.find("usage: "), std::string::npos) << arguments << ": " << outcome.out;
  }
}

// The name generator turns each build's width into the test name, giving XMM and YMM.
INSTANTIATE_TEST_SUITE_P(BothBuilds, BandwidthProgramTest,
                         ::testing::Values(BandwidthProgram{RUVALTO_PATH, "XMM"}, BandwidthProgram{FEMSORID_PATH, "YMM"}),
                         [](const ::testing::TestParamInfo<BandwidthProgram>& info) {
                           return std::string(info.param.width);
                         });

TEST(FactorizationProgram, ShortRunEndsWithAFigure) {
  const Outcome outcome = run_shell(std::string(GLENWARP_PATH) + " 0.3 2>&1");
  ASSERT_EQ(outcome.status, 0) << outcome.out;
  std::string kept = report::cut_factorization_line(outcome.last_line());
  // A busy machine puts a doubt ("spread 21%", "busy") before the figure.
  if (kept.find(", ") != std::string::npos) kept.erase(0, kept.find(", ") + 1);
  // Once the doubt is dropped, the cut must be a space followed only by digits and thousands
  // commas, and must not be zero.
  ASSERT_GE(kept.size(), 2u) << outcome.last_line();
  EXPECT_EQ(kept[0], ' ');
  EXPECT_EQ(kept.find_first_not_of("0123456789,", 1), std::string::npos) << kept;
  EXPECT_NE(kept, " 0") << outcome.out;
  EXPECT_NE(outcome.out.find("numbers factored: "), std::string::npos) << outcome.out;
}

// --help and --version print on standard output, say nothing on standard
// error, end with status 0 and measure nothing; near misses are argument errors.
TEST(EveryProgram, AnswersHelpAndVersionOnly) {
  struct Case {
    const char* path;
    const char* name;
  };
  const Case programs[] = {{RUVALTO_PATH, "Ruvalto.elf"}, {FEMSORID_PATH, "Femsorid.elf"}, {GLENWARP_PATH, "Glenwarp.elf"}};
  const std::string results = std::string(std::getenv("XDG_STATE_HOME")) + "/quorvist/results.jsonl";
  const auto recorded = [&results] { return read_file(results); };
  // The results file is compared with these contents after every help and version call, so any
  // recorded result fails the test.
  const std::string recorded_before = recorded();
  for (const Case& program : programs) {
    SCOPED_TRACE(program.name);
    const std::string path = program.path;
    for (const char* option : {" --help", " -h"}) {
      const Outcome help = run_shell(path + option + " 2>/dev/null");
      EXPECT_EQ(help.status, 0) << option;
      // The usage line names the program by the path it was run as.
      EXPECT_NE(help.out.find("usage: " + path + " ["), std::string::npos) << option << ": " << help.out;
      // The absence of a threads: line shows that no measurement ran.
      EXPECT_EQ(help.out.find("threads:"), std::string::npos) << "measured after " << option;
      EXPECT_EQ(run_shell(path + option + " 2>&1 >/dev/null").out, "") << option;
    }
    const Outcome version = run_shell(path + " --version 2>/dev/null");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string(program.name) + " (Quorvist benchmark suite) " QUORVIST_VERSION "\n");
    EXPECT_EQ(run_shell(path + " --version 2>&1 >/dev/null").out, "");
    // Extra arguments, other options and a single-dash long form are argument errors with status
    // 2.
    for (const char* near_miss : {" --help 1", " --verbose", " -help"}) {
      const Outcome refused = run_shell(path + near_miss + " 2>&1 >/dev/null");
      EXPECT_EQ(refused.status, 2) << near_miss;
      EXPECT_NE(refused.out.find("usage: "), std::string::npos) << near_miss << ": " << refused.out;
    }
  }
  EXPECT_EQ(recorded(), recorded_before) << "a result was recorded";
}

TEST(FactorizationProgram, BadArgumentsAreRefusedWithAReason) {
  // Zero, 61, two arguments and a word are all refused with status 2 and a usage line.
  for (const char* arguments : {" 0", " 61", " 1 2", " soon"}) {
    const Outcome outcome = run_shell(std::string(GLENWARP_PATH) + arguments + " 2>&1 >/dev/null");
    EXPECT_EQ(outcome.status, 2) << arguments;
    EXPECT_NE(outcome.out.find("usage: "), std::string::npos) << arguments << ": " << outcome.out;
  }
}

}  // namespace
