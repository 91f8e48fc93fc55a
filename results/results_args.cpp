#include "results/results_args.h"

#include "results/record/record.h"

bool parse_since(const std::string& text, std::time_t& at) {
  if (parse_iso8601_utc(text, at)) return true;
  return text.size() == 10 && parse_iso8601_utc(text + "T00:00:00Z", at);
}

ParsedResultsArgs parse_results_args(int argc, const char* const* argv) {
  ParsedResultsArgs parsed;
  ResultsArgs& args = parsed.args;
  if (argc == 1) return parsed;
  const std::string option = argv[1];
  const bool takes_value = option == "--plot" || option == "--since";
  if (argc > (takes_value ? 3 : 2)) {
    parsed.error = "too many arguments";
  } else if (takes_value && argc < 3) {
    parsed.error = option + " needs " + (option == "--plot" ? "a FILE.png" : "a TIME");
  } else if (option == "--help" || option == "-h") {
    args.show = ResultsArgs::Show::help;
  } else if (option == "--version") {
    args.show = ResultsArgs::Show::version;
  } else if (option == "--json") {
    args.show = ResultsArgs::Show::json;
  } else if (option == "--plot") {
    args.show = ResultsArgs::Show::plot;
    args.plot_file = argv[2];
    if (args.plot_file.empty()) parsed.error = "--plot needs a FILE.png";
  } else if (option == "--since") {
    args.show = ResultsArgs::Show::since;
    if (!parse_since(argv[2], args.since))
      parsed.error = "TIME must be like 2025-01-02T03:04:05Z or 2025-01-02 (UTC), not \"" + std::string(argv[2]) + "\"";
  } else {
    parsed.error = "unknown argument \"" + option + "\"";
  }
  return parsed;
}

std::string results_usage(const std::string& program) {
  return "usage: " + program +
         " [--json | --plot FILE.png | --since TIME]\n"
         "  (none)          the history as a table, grouped by machine, each run beside the\n"
         "                  previous one of its kind (~: the change lies within their noise)\n"
         "  --json          the records again, one JSON object a line\n"
         "  --plot FILE.png each figure over time, per machine, drawn into FILE.png\n"
         "  --since TIME    the runs recorded at or after TIME beside the runs before them;\n"
         "                  TIME is 2025-01-02T03:04:05Z or 2025-01-02 (UTC)\n"
         "  --help, --version\n";
}
