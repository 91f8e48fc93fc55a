// quorvist-results: the history of the suite's measurements, from the
// user's results file or from files gathered from several machines.
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "results/history/history.h"
#include "results/history/history_plot.h"
#include "results/history/history_table.h"
#include "results/history/html_page.h"
#include "results/history/machines_table.h"
#include "results/history/per_core_table.h"
#include "results/record/results_location.h"
#include "results/results_args.h"
#include "suite/help_texts.h"
#include "suite/program_info.h"

namespace {

constexpr const char* program_name = "quorvist-results";

int fail(const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n", program_name, reason.c_str());
  return 1;
}

// Reads each file, telling of its corrupt lines; false (with the reason
// told) when one cannot be read. The user's own file may not exist yet; a
// file the user names must.
bool read_files(const std::vector<std::string>& files, bool named, std::vector<History>& histories) {
  for (const std::string& file : files) {
    History history;
    std::string error;
    if (named && access(file.c_str(), F_OK) != 0) {
      fail("cannot read " + file + ": " + std::strerror(errno));
      return false;
    }
    if (!read_history_file(file, history, error)) {
      fail(error);
      return false;
    }
    if (history.corrupt_lines > 0)
      std::fprintf(stderr, "%s: skipped %zu corrupt line%s of %s\n", program_name, history.corrupt_lines,
                   history.corrupt_lines == 1 ? "" : "s", file.c_str());
    histories.push_back(std::move(history));
  }
  return true;
}

bool plottable(const History& history) {
  for (const Record& record : history.records)
    if (!unfinished(record)) return true;
  return false;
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
  // A file size limit then fails the write, which says so and leaves the
  // file as it was, instead of ending the program in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  if (args.show == ResultsArgs::Show::help) {
    std::printf("%s shows the results that Ruvalto.elf, Femsorid.elf, Glenwarp.elf and the ostravel\n"
                "command recorded in $XDG_STATE_HOME/quorvist/results.jsonl (~/.local/state/quorvist/),\n"
                "or those of results files gathered from several machines.\n%s",
                program_name, results_usage(program).c_str());
    return 0;
  }
  if (args.show == ResultsArgs::Show::version) {
    std::printf("%s\n", version_line(program_name).c_str());
    return 0;
  }

  const bool many = !args.files.empty();
  std::vector<std::string> files = args.files;
  if (!many) {
    const ResultsLocation location = locate_results(this_process());
    if (location.file.empty()) return fail("no results file: " + location.error);
    files.push_back(location.file);
  }
  std::vector<History> histories;
  if (!read_files(files, many, histories)) return 1;
  const History history = many ? gathered(histories) : histories.front();
  std::string where = files.front();
  for (size_t i = 1; i < files.size(); ++i) where += (i + 1 == files.size() ? " and " : ", ") + files[i];

  switch (args.show) {
    case ResultsArgs::Show::json:
      // ASCII only: a text from another machine cannot reach the terminal raw.
      for (const Record& record : history.records)
        std::printf("%s\n", record.json.dump(-1, ' ', true).c_str());
      return 0;
    case ResultsArgs::Show::plot: {
      if (history.records.empty()) return fail("nothing to plot: no results in " + where);
      if (!plottable(history)) return fail("nothing to plot: no run in " + where + " finished");
      const std::string error = draw_history_plot(plan_history_plot(history), args.plot_file);
      return error.empty() ? 0 : fail(error);
    }
    case ResultsArgs::Show::html: {
      if (history.records.empty()) return fail("nothing to show: no results in " + where);
      const std::string error = write_html_page(history, args.html_file);
      return error.empty() ? 0 : fail(error);
    }
    case ResultsArgs::Show::since:
      std::fputs(since_table(history, args.since).c_str(), stdout);
      return 0;
    default:
      if (history.records.empty()) {
        std::printf("No results recorded yet in %s.\n", where.c_str());
        return 0;
      }
      std::fputs((many ? machines_table(history) : history_table(history)).c_str(), stdout);
      if (const std::string cores = per_core_tables(history); !cores.empty()) std::printf("\n%s", cores.c_str());
      return 0;
  }
}
