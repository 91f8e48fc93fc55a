#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/raster/image.h"
#include "frontend/raster/text.h"

// What a finished report should show, row by row, and a check of a picture
// against it that does not depend on the rasteriser's details: each row's text
// is rendered alone, and only pixels that no other row touches are judged.
// The texts and colours are written out as a user reads them, not computed
// by the report's own code.
struct ExpectedRow {
  int row;
  std::string text;
  uint32_t colour;
};

// Rows 0 to 13 as the stand-in dmidecode and lscpu make them
// (tests/support/stand-ins/probe).
extern const std::vector<std::string> stand_in_machine_rows;
// Rows 0 to 13 when the probe left nothing to read (every probe variable empty).
extern const std::vector<std::string> empty_machine_rows;

// Rows 0 to 13 in their colours, then rows 15 to 18: the two benchmark
// results as the report shows them after its fixed texts, and the notes.
std::vector<ExpectedRow> expected_report(const std::vector<std::string>& machine_rows,
                                         const std::string& bandwidth_result,
                                         const std::string& factorization_result);

struct RowFindings {
  int row = 0;
  bool blank = false;       // the text is blanks only: nothing to see
  int text_pixels = 0;      // fully covered by the row's text: must be its colour
  int shadow_pixels = 0;    // fully covered by its shadow alone: must be the shadow colour
  int wrong = 0;            // pixels that differ
  std::string first_wrong;  // where and what, for the failure message
};

// Judges `shown` (the report drawn at pitch FNTSZ + 3, shifted up by `scrolled`
// pixels). With `untouched` given, pixels no text or shadow covers at all must
// equal it. rgb_only compares red, green and blue (a screenshot has no alpha).
std::vector<RowFindings> check_report(const raster::Image& shown, const raster::Font* font,
                                      float FNTSZ, const std::vector<ExpectedRow>& rows,
                                      const raster::Image* untouched, bool rgb_only,
                                      int scrolled = 0);

// One line per row that is wrong or shows too few pixels to judge; "" when all is well.
std::string findings_text(const std::vector<RowFindings>& findings);
