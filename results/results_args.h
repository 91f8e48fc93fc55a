#pragma once
#include <ctime>
#include <string>
#include <vector>

// quorvist-results [--json | --csv | --since TIME] [--plot FILE.png] [--html OUT.html]
//                  [--prometheus FILE] [--baseline NAME] [FILE...] | --help | --version
// The options come in any order; files are whatever does not begin with "-".
struct ResultsArgs {
  // What goes to standard output: the table unless another is asked for,
  // nothing when only files are asked for.
  enum class Show { table, json, csv, since, help, version } show = Show::table;
  std::string plot_file;
  std::string html_file;
  std::string prometheus_file;
  std::string baseline;  // a host name or the start of a machine id; "" for the first FILE's machine
  std::time_t since = 0;
  // Results files gathered from other machines; empty means the user's own.
  std::vector<std::string> files;

  // Only files are asked for: nothing is shown on standard output.
  bool files_only() const {
    return show == Show::table && (!plot_file.empty() || !html_file.empty() || !prometheus_file.empty());
  }
};

struct ParsedResultsArgs {
  ResultsArgs args;
  std::string error;  // empty when the command line was good
};

ParsedResultsArgs parse_results_args(int argc, const char* const* argv);

// TIME for --since: "2025-01-02T03:04:05Z" (what `date -u +%Y-%m-%dT%H:%M:%SZ`
// prints, and the records' own form) or a day, "2025-01-02", from its start.
bool parse_since(const std::string& text, std::time_t& at);
