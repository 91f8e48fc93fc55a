#pragma once
#include <ctime>
#include <string>
#include <vector>

// quorvist-results [--json | --plot FILE.png | --since TIME | --html OUT.html] [FILE...]
//                  | --help | --version
struct ResultsArgs {
  enum class Show { table, json, plot, since, html, help, version } show = Show::table;
  std::string plot_file;
  std::string html_file;
  std::time_t since = 0;
  // Results files gathered from other machines; empty means the user's own.
  std::vector<std::string> files;
};

struct ParsedResultsArgs {
  ResultsArgs args;
  std::string error;  // empty when the command line was good
};

ParsedResultsArgs parse_results_args(int argc, const char* const* argv);

// TIME for --since: "2025-01-02T03:04:05Z" (what `date -u +%Y-%m-%dT%H:%M:%SZ`
// prints, and the records' own form) or a day, "2025-01-02", from its start.
bool parse_since(const std::string& text, std::time_t& at);

