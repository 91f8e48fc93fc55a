/*
 * Builds the rows a finished report is expected to show and judges a rendered picture against
 * them. expected_report pairs each row number with its text and colour. check_report renders each
 * row's text and its shadow alone into separate images and counts how many rows touch each pixel.
 * It then compares only pixels in a row's band that one row touches and that are fully covered or
 * fully clear. findings_text turns the per-row counts into a failure message.
 */
#include "tests/report/report_oracle.h"

#include <algorithm>
#include <cstdio>

namespace {

// Row 0 is drawn in heading_colour, the machine rows and rows 15 and 16 in row_colour, and rows 17
// and 18 in note_colour. Every pixel covered only by a row's shadow must show shadow_colour.
const uint32_t shadow_colour = 0xFF030303, heading_colour = 0xFFF00D0D, row_colour = 0xFFD27808,
               note_colour = 0xFFDC3C08;

}  // namespace

// Rows 0 to 13, with each label padded so its value starts at column 25: "Machine Product Name:"
// is 21 characters followed by 4 blanks.
const std::vector<std::string> stand_in_machine_rows = {
    "Quorvist - reporting BANDWIDTH-n-INTEGER PROWESS of CPU",
    "Machine Product Name:    Fakebook 14",
    "Machine Family:          Fakebook Family",
    "RAM Type/Manufacturer:   DDR5/Samsung",
    "Configured Memory Speed: 4800 MT/s",
    "CPU Model name:          Fakon Core i7-1165G7 @ 2.80GHz",
    "Thread(s) per core:      2",
    "Core(s) per socket:      4",
    "Socket(s):               1",
    "CPU max MHz:             4700.0000",
    "L1d cache:               192 KiB (4 instances)",
    "L1i cache:               128 KiB (4 instances)",
    "L2 cache:                5 MiB (4 instances)",
    "L3 cache:                12 MiB (1 instance)",
};

// With no values at all, a row without a colon becomes 25 blanks. Rows 1, 2 and 5 keep only their
// fixed prefix after those blanks. Row 3 keeps the slash between its two empty values.
const std::vector<std::string> empty_machine_rows = {
    "Quorvist - reporting BANDWIDTH-n-INTEGER PROWESS of CPU",
    "                         Machine ",
    "                         Machine ",
    "RAM Type/Manufacturer:   /",
    std::string(25, ' '),
    "                         CPU ",
    std::string(25, ' '),
    std::string(25, ' '),
    std::string(25, ' '),
    std::string(25, ' '),
    std::string(25, ' '),
    std::string(25, ' '),
    std::string(25, ' '),
    std::string(25, ' '),
};

// Row 14 gets no entry, so check_report judges nothing in its band. Row 15 supplies its own blank
// before the bandwidth result, while row 16 adds none. A factorization result of " 987654"
// therefore reads "...factorize... 987654 FPS".
std::vector<ExpectedRow> expected_report(const std::vector<std::string>& machine_rows,
                                         const std::string& bandwidth_result,
                                         const std::string& factorization_result) {
  std::vector<ExpectedRow> rows;
  for (size_t r = 0; r < machine_rows.size(); ++r)
    rows.push_back({int(r), machine_rows[r], r == 0 ? heading_colour : row_colour});
  rows.push_back({15, "Calculating BANDWIDTH... " + bandwidth_result, row_colour});
  rows.push_back({16, "Calculating INTEGER PROWESS to factorize..." + factorization_result + " FPS", row_colour});
  rows.push_back({17, "Note: This number FPS (Factorizations-Per-Second) parallels the", note_colour});
  rows.push_back({18, "combine FREQUENCY power of all cores since it DOESN'T stress any RAM.", note_colour});
  return rows;
}

namespace {

// Draws the text alone, in opaque white, into a fresh image the size of the picture. Callers read
// only the alpha of each pixel, taking 255 as fully covered and 0 as untouched by the glyphs.
raster::Image coverage(int w, int h, const raster::Font* font, int x, int y,
                        const std::string& text) {
  raster::Image img(w, h);
  raster::print_text(img, x, y, text, {font, 0xFFFFFFFF, 0x00000000});
  return img;
}

uint8_t alpha(uint32_t c) { return uint8_t(c >> 24); }

}  // namespace

std::vector<RowFindings> check_report(const raster::Image& shown, const raster::Font* font,
                                      float FNTSZ, const std::vector<ExpectedRow>& rows,
                                      const raster::Image* untouched, bool rgb_only,
                                      int scrolled) {
  const int w = shown.w, h = shown.h;
  std::vector<raster::Image> mains, shadows;
  std::vector<int> touched(size_t(w) * size_t(h), 0);  // how many rows touch each pixel
  for (const ExpectedRow& r : rows) {
    // Rows sit FNTSZ + 3 pixels apart from y = 6 and are moved up by scrolled. With FNTSZ 16 and
    // nothing scrolled, row 15 starts at 6 + 19 × 15 = 291.
    const int y = int(6 + (FNTSZ + 3) * float(r.row)) - scrolled;
    mains.push_back(coverage(w, h, font, 9, y, r.text));
    // The shadow is the same text moved 3 pixels right and 3 down, so it can reach into the next
    // row's band.
    shadows.push_back(coverage(w, h, font, 12, y + 3, r.text));
    // A row counts once per pixel whether its text, its shadow or both reach it. A count above 1
    // means two rows overlap there, and that pixel's colour depends on drawing order, so it is
    // skipped below.
    for (size_t i = 0; i < touched.size(); ++i)
      if (alpha(mains.back().px[i]) || alpha(shadows.back().px[i])) ++touched[i];
  }
  // A screenshot carries no alpha, so rgb_only drops the top byte from both sides of the
  // comparison.
  const uint32_t mask = rgb_only ? 0x00FFFFFFu : 0xFFFFFFFFu;
  std::vector<RowFindings> findings;
  for (size_t k = 0; k < rows.size(); ++k) {
    RowFindings f;
    f.row = rows[k].row;
    // Empty or all-blank text marks the row blank, so findings_text asks no minimum pixel counts
    // of it.
    f.blank = rows[k].text.find_first_not_of(' ') == std::string::npos;
    const int top = int(6 + (FNTSZ + 3) * float(rows[k].row)) - scrolled;
    const int bottom = top + int(FNTSZ + 3);
    // The band is clipped to the picture, so a row scrolled partly off the top or the bottom is
    // judged only where it shows.
    for (int y = std::max(0, top); y < std::min(h, bottom); ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        if (touched[i] > 1) continue;
        const uint8_t m = alpha(mains[k].px[i]), sh = alpha(shadows[k].px[i]);
        uint32_t want;
        // Full text coverage is tested first, so a pixel under both a row's text and its own
        // shadow must show the row colour.
        if (m == 255) {
          want = rows[k].colour;
          ++f.text_pixels;
        } else if (m == 0 && sh == 255) {
          want = shadow_colour;
          ++f.shadow_pixels;
        } else if (m == 0 && sh == 0 && untouched) {
          want = untouched->px[i];
        } else {
          continue;
        }
        // The post-increment counts every mismatch but formats a message only for the first one.
        if ((shown.px[i] & mask) != (want & mask) && f.wrong++ == 0) {
          char text[96];
          std::snprintf(text, sizeof text, "(%d, %d) is %08X, expected %08X", x, y,
                        unsigned(shown.px[i]), unsigned(want));
          f.first_wrong = text;
        }
      }
    }
    findings.push_back(f);
  }
  return findings;
}

std::string findings_text(const std::vector<RowFindings>& findings) {
  std::string text;
  // A row is listed when any pixel is wrong, or when a non-blank row shows fewer than 20 text or 5
  // shadow pixels, too few to have been judged. first_wrong stays empty when nothing differed.
  for (const RowFindings& f : findings)
    if (f.wrong || (!f.blank && (f.text_pixels < 20 || f.shadow_pixels < 5)))
      text += "row " + std::to_string(f.row) + ": " + std::to_string(f.text_pixels) + " text and " +
              std::to_string(f.shadow_pixels) + " shadow pixels, " + std::to_string(f.wrong) +
              " wrong, first " + f.first_wrong + "\n";
  return text;
}
