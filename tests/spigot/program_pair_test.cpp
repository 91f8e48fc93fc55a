// The program with the fast engine against the same program with the plain
// loop: the files must be equal byte for byte, console aside.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/run.h"
#include "tests/support/scratch_folder.h"

namespace {

// Runs `program` in a fresh folder; returns its output file, or "" with a
// failure when it does not exit with 0.
std::string file_written_by(const std::string& program) {
  support::ScratchFolder dir;
  support::Command command{{program}};
  command.dir = dir.path;
  const support::Outcome run = support::run(command);
  EXPECT_EQ(run.how(), "exit 0") << program << "\n" << run.err;
  return run.status == 0 ? support::read_file(dir.file("Ostravel_CIFRITCHKI.txt")) : "";
}

struct Pair {
  const char* name;
  const char* fast;
  const char* reference;
};

void PrintTo(const Pair& p, std::ostream* os) { *os << p.name; }

class ProgramPair : public testing::TestWithParam<Pair> {};

TEST_P(ProgramPair, WritesTheSameFile) {
  const std::string fast = file_written_by(GetParam().fast);
  const std::string reference = file_written_by(GetParam().reference);
  ASSERT_FALSE(reference.empty());
  EXPECT_EQ(fast, reference);
}

// 767 digits end the run inside the six nines from decimal 762.
INSTANTIATE_TEST_SUITE_P(Sizes, ProgramPair,
                         testing::Values(Pair{"digits767", FAST_767, REFERENCE_767},
                                         Pair{"digits10000", FAST_10000, REFERENCE_10000}),
                         [](const testing::TestParamInfo<Pair>& info) { return info.param.name; });

}  // namespace
