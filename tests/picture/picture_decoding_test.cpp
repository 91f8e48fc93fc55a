#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <optional>
#include <string>

#include <stb/stb_image_write.h>

#include "tests/support/files.h"
#include "frontend/picture/picture.h"
#include "frontend/picture/picture_decoding.h"
#include "tests/support/scratch_folder.h"

namespace picture {
namespace {

using raster::Image;

// A decoding started before the working directory changes (as the program
// starts one before its platform moves to the program's folder) reads a
// relative path from the folder it was given, and hands over exactly what
// load_picture_file gives for the same file: the pixels, or the reason, which
// names the file as the user gave it.
TEST(PictureDecoding, OutcomeOfTheFileInItsFolderWhateverTheWorkingDirectory) {
  support::ScratchFolder program, elsewhere;
  const unsigned char rgba[] = {1, 2, 3, 255, 4, 5, 6, 128, 7, 8, 9, 0, 10, 11, 12, 64, 13, 14, 15, 255, 16, 17, 18, 1};
  ASSERT_TRUE(stbi_write_png(program.file("cat.png").c_str(), 3, 2, 4, rgba, 12));
  support::write_file(program.file("bad.png"), "not a picture at all");
  // A cat.png in the working directory too, which the decoding must not read.
  support::write_file(elsewhere.file("cat.png"), "not a picture at all");

  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(elsewhere.path.c_str()), 0);

  struct Case {
    std::string path;
    std::optional<uint64_t> memory_available;
  };
  const Case cases[] = {
      {"cat.png", std::nullopt},
      {program.file("cat.png"), std::nullopt},  // an absolute path ignores the folder
      {"bad.png", std::nullopt},
      {"missing.png", std::nullopt},
      {"cat.png", 8},  // refused by the memory check, before any decoding
  };
  for (const auto& c : cases) {
    PictureDecoding decoding(c.path, c.memory_available, program.path);
    Image decoded;
    std::string reason;
    const bool loaded = decoding.take(decoded, reason);

    ASSERT_EQ(chdir(program.path.c_str()), 0);
    Image expected;
    std::string expected_reason;
    const bool expected_loaded = load_picture_file(c.path, expected, expected_reason, c.memory_available);
    ASSERT_EQ(chdir(elsewhere.path.c_str()), 0);

    EXPECT_EQ(loaded, expected_loaded) << c.path << ": " << reason;
    EXPECT_EQ(reason, expected_reason) << c.path;
    EXPECT_EQ(decoded.w, expected.w) << c.path;
    EXPECT_EQ(decoded.h, expected.h) << c.path;
    EXPECT_EQ(decoded.px, expected.px) << c.path;
    if (!expected_loaded) {
      EXPECT_NE(reason.find(c.path), std::string::npos) << reason;
    }
  }
  EXPECT_EQ(chdir(cwd), 0);
}

}  // namespace
}  // namespace picture
