// The program with the fast engine against the same program with the plain
// loop: the files must be equal byte for byte, console aside.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Runs `program` in a fresh directory; returns its output file, or "" with a
// failure when it does not exit with 0.
std::string file_written_by(const std::string& program) {
  std::string pattern = (fs::temp_directory_path() / "spigot-pair-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "no scratch directory";
    return "";
  }
  const fs::path dir = pattern;
  const std::string command = "cd '" + dir.string() + "' && '" + program + "' >/dev/null";
  const int status = std::system(command.c_str());
  std::ifstream in(dir / "Ostravel_CIFRITCHKI.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  fs::remove_all(dir);
  EXPECT_EQ(status, 0) << program;
  return text.str();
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
