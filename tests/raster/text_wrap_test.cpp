/*
 * Checks how wrap_piece splits a piece of text into runs over rows of a given column count, from
 * any starting cursor, and where it leaves the cursor afterwards. Each case goes through laid_out,
 * which joins the runs into one string, so a whole layout is compared in one expectation.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/raster/text.h"

namespace raster {
namespace {

// The parts as "row,col first+count", separated by "; ".
std::string laid_out(TextCursor& cursor, size_t length, int columns) {
  std::string parts;
  // The callback is called once per run, in order, so the string lists the runs as they are laid
  // out.
  wrap_piece(cursor, length, columns, [&](const TextRun& run) {
    if (!parts.empty()) parts += "; ";
    parts += std::to_string(run.row) + "," + std::to_string(run.col) + " " + std::to_string(run.first) + "+" +
             std::to_string(run.count);
  });
  return parts;
}

TEST(WrapPiece, PartsAndCursorWhereverThePieceStarts) {
  struct Case {
    const char* name;
    TextCursor from;
    size_t length;
    int columns;
    const char* parts;
    TextCursor to;
  };
  // In "one too many", columns 8 to 10 leave room for 3 characters, and the piece has 4. So the
  // whole piece moves to row 2, column 1, and the cursor ends at 2,5.
  const Case cases[] = {
      {"fits the rest of the row", {1, 1}, 3, 10, "1,1 0+3", {1, 4}},
      {"exactly the rest leaves the cursor past the row", {1, 7}, 4, 10, "1,7 0+4", {1, 11}},
      {"one too many starts on the next row", {1, 8}, 4, 10, "2,1 0+4", {2, 5}},
      {"a cursor past the row has no room", {1, 11}, 1, 10, "2,1 0+1", {2, 2}},
      {"column 0 has no room", {3, 0}, 2, 10, "4,1 0+2", {4, 3}},
      {"longer than a row from column 1 starts there", {1, 1}, 12, 10, "1,1 0+10; 2,1 10+2", {2, 3}},
      {"longer than a row elsewhere starts on the next", {1, 3}, 25, 10, "2,1 0+10; 3,1 10+10; 4,1 20+5",
       {4, 6}},
      {"whole rows", {3, 1}, 20, 10, "3,1 0+10; 4,1 10+10", {4, 11}},
      {"a one-column row", {1, 1}, 2, 1, "1,1 0+1; 2,1 1+1", {2, 2}},
      {"a row narrower than a character holds one", {5, 1}, 3, 0, "5,1 0+1; 6,1 1+1; 7,1 2+1", {7, 2}},
      {"an empty piece changes nothing", {2, 4}, 0, 10, "", {2, 4}},
  };
  // Each case copies its own starting cursor, because wrap_piece moves the cursor and the end
  // position is checked afterwards.
  for (const Case& c : cases) {
    TextCursor cursor = c.from;
    EXPECT_EQ(laid_out(cursor, c.length, c.columns), c.parts) << c.name;
    EXPECT_EQ(cursor.row, c.to.row) << c.name;
    EXPECT_EQ(cursor.col, c.to.col) << c.name;
  }
}

}  // namespace
}  // namespace raster
