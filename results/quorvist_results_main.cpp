// quorvist-results: the history of the suite's measurements, from the
// user's results file.
#include <cstdio>
#include <string>

#include "results/history/history.h"
#include "results/history/history_plot.h"
#include "results/history/history_table.h"
#include "suite/program_info.h"
#include "results/results_args.h"
#include "results/record/results_location.h"

namespace {

constexpr const char* program_name = "quorvist-results";

int fail(const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n", program_name, reason.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 0 ? argv[0] : program_name;
  const ParsedResultsArgs parsed = parse_results_args(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(), results_usage(program).c_str());
    return 2;
  }
  const ResultsArgs& args = parsed.args;
  if (args.show == ResultsArgs::Show::help) {
    std::printf("%s shows the results that Ruvalto.elf, Femsorid.elf, Glenwarp.elf and the ostravel\n"
                "command recorded in $XDG_STATE_HOME/quorvist/results.jsonl (~/.local/state/quorvist/).\n%s",
                program_name, results_usage(program).c_str());
    return 0;
  }
  if (args.show == ResultsArgs::Show::version) {
    std::printf("%s\n", version_line(program_name).c_str());
    return 0;
  }

  const ResultsLocation location = locate_results(this_process());
  if (location.file.empty()) return fail("no results file: " + location.error);
  History history;
  std::string error;
  if (!read_history_file(location.file, history, error)) return fail(error);
  if (history.corrupt_lines > 0)
    std::fprintf(stderr, "%s: skipped %zu corrupt line%s of %s\n", program_name, history.corrupt_lines,
                 history.corrupt_lines == 1 ? "" : "s", location.file.c_str());

  switch (args.show) {
    case ResultsArgs::Show::json:
      for (const Record& record : history.records) std::printf("%s\n", record.json.dump().c_str());
      return 0;
    case ResultsArgs::Show::plot:
      if (history.records.empty()) return fail("nothing to plot: no results in " + location.file);
      error = draw_history_plot(plan_history_plot(history), args.plot_file);
      return error.empty() ? 0 : fail(error);
    case ResultsArgs::Show::since:
      std::fputs(since_table(history, args.since).c_str(), stdout);
      return 0;
    default:
      if (history.records.empty()) {
        std::printf("No results recorded yet in %s.\n", location.file.c_str());
        return 0;
      }
      std::fputs(history_table(history).c_str(), stdout);
      return 0;
  }
}
