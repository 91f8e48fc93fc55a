#include "frontend/report/benchmark_runs.h"

#include <string>
#include <string_view>

#include "frontend/report/command_lines.h"
#include "frontend/report/read_back.h"
#include "frontend/report/report_layout.h"
#include "frontend/report/result_cut.h"
#include "frontend/state/view_rects.h"

namespace report {
namespace {

constexpr std::string_view bandwidth_progress = "Calculating BANDWIDTH...";
constexpr std::string_view factorization_progress = "Calculating INTEGER PROWESS to factorize...";

constexpr int bandwidth_row = 15;
constexpr int factorization_row = 16;
constexpr int first_note_row = 17;
constexpr int second_note_row = 18;

// While a benchmark runs, the pointer waits at the end of its progress text:
// 20 pixels a character from the left edge (about the report font's advance)
// and 16 pixels above the top of the row below.
constexpr float pointer_pixels_per_character = 20;
constexpr float pointer_rise = 16;
constexpr float bandwidth_pointer_x = pointer_pixels_per_character * bandwidth_progress.size() - 1;  // 479
// One character further back than the bandwidth pointer: 839.
constexpr float factorization_pointer_x = pointer_pixels_per_character * factorization_progress.size() - 21;
// Afterwards it rests right of the notes, on the row below them.
constexpr float rest_pointer_x = 1110;

// The colours the report leaves on the screen image for the viewer's help
// overlay: blue text with no box, over the picture.
constexpr uint32_t overlay_foreground = 0xFF14506E;
constexpr uint32_t overlay_background = colour::background;

void point_at(display::Display& d, float x, float y) { d.move_pointer(state::to_int(x), state::to_int(y)); }

// Where the pointer waits while the benchmark of `row` runs.
float pointer_y(const state::State& s, int row) { return report_row_top(s, row + 1) - pointer_rise; }

}  // namespace

void run_benchmarks(display::Display& d, state::State& s) {
  const FailureSink report = [&d](const std::string& m) { d.report_failure(m); };
  const std::string log = log_path(s.PSPLIKE);

  d.pointer_shape(platform::PointerShape::Wait);
  shadowed_print(d, s, std::string(bandwidth_progress), bandwidth_row, colour::row);
  point_at(d, bandwidth_pointer_x, pointer_y(s, bandwidth_row));
  d.shell(governor_command_line);
  d.shell(bandwidth_command_line(s.PSPLIKE, names_celeron(s.L01)));
  read_last_line(s.L, log, report);
  s.L = cut_bandwidth_line(s.L);
  shadowed_print(d, s, std::string(bandwidth_progress) + " " + s.L, bandwidth_row, colour::row);

  shadowed_print(d, s, std::string(factorization_progress), factorization_row, colour::row);
  point_at(d, factorization_pointer_x, pointer_y(s, factorization_row));
  d.shell(factorization_command_line(s.PSPLIKE));
  // An empty log leaves L as it was: without this, a factorization benchmark
  // that never ran would show the bandwidth figure as factorizations per second.
  s.L.clear();
  read_last_line(s.L, log, report);
  s.L = cut_factorization_line(s.L);
  shadowed_print(d, s, std::string(factorization_progress) + s.L + " FPS", factorization_row,
                 colour::row);

  shadowed_print(d, s, "Note: This number FPS (Factorizations-Per-Second) parallels the", first_note_row,
                 colour::note);
  shadowed_print(d, s, "combine FREQUENCY power of all cores since it DOESN'T stress any RAM.", second_note_row,
                 colour::note);

  d.copy(s.DEST_HANDLE, state::canvas_rect(s), s.SOURCE_HANDLE, state::shown_picture_rect(s));

  d.set_foreground(overlay_foreground);
  d.set_background(overlay_background);
  d.pointer_shape(platform::PointerShape::Default);
  point_at(d, rest_pointer_x, report_row_top(s, second_note_row + 1));
}

}  // namespace report
