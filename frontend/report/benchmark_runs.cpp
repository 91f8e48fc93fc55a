#include "report/benchmark_runs.h"

#include "report/command_lines.h"
#include "report/read_back.h"
#include "report/report_layout.h"
#include "report/result_cut.h"
#include "view_rects.h"

namespace {

const char bandwidth_progress[] = "Calculating BANDWIDTH...";
const char factorization_progress[] = "Calculating INTEGER PROWESS to factorize...";

// The pointer waits beside the progress text of the row being measured.
void point_at(display::Display& d, float x, float y) { d.move_pointer(to_int(x), to_int(y)); }

}  // namespace

void run_benchmarks(display::Display& d, State& s) {
  const FailureSink report = [&d](const std::string& m) { d.report_failure(m); };
  const std::string log = log_path(s.PSPLIKE);
  const float pitch = s.FNTSZ + 3;

  d.pointer_shape(display::PointerShape::Wait);
  shadowed_print(d, s, bandwidth_progress, 15, report_colour::row);
  point_at(d, 20 * 24 - 1, 6 + pitch * 16 - 16);
  d.shell(governor_command_line);
  d.shell(bandwidth_command_line(s.PSPLIKE, names_celeron(s.L01)));
  read_last_line(s.L, log, report);
  s.L = cut_bandwidth_line(s.L);
  shadowed_print(d, s, std::string(bandwidth_progress) + " " + s.L, 15, report_colour::row);

  shadowed_print(d, s, factorization_progress, 16, report_colour::row);
  point_at(d, 20 * 43 - 21, 6 + pitch * 17 - 16);
  d.shell(factorization_command_line(s.PSPLIKE));
  read_last_line(s.L, log, report);
  s.L = cut_factorization_line(s.L);
  shadowed_print(d, s, std::string(factorization_progress) + s.L + " FPS", 16, report_colour::row);

  shadowed_print(d, s, "Note: This number FPS (Factorizations-Per-Second) parallels the", 17,
                 report_colour::note);
  shadowed_print(d, s, "combine FREQUENCY power of all cores since it DOESN'T stress any RAM.", 18,
                 report_colour::note);

  d.copy(s.DEST_HANDLE, canvas_rect(s), s.SOURCE_HANDLE, shown_picture_rect(s));

  d.set_foreground(0xFF14506E);
  d.set_background(0x00000000);
  d.pointer_shape(display::PointerShape::Default);
  point_at(d, 1110, 6 + pitch * 19);
}
