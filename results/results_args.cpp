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
  const bool takes_value = option == "--plot" || option == "--since" || option == "--html";
  const bool takes_files = takes_value || option == "--json" || option.empty() || option[0] != '-';
  int first_file = takes_value ? 3 : option.empty() || option[0] != '-' ? 1 : 2;
  if (takes_value && argc < 3) {
    parsed.error = option + " needs " +
                   (option == "--plot" ? "a FILE.png" : option == "--html" ? "an OUT.html" : "a TIME");
    return parsed;
  }
  if (!takes_files && argc > 2) {
    parsed.error = "too many arguments";
    return parsed;
  }
  if (option == "--help" || option == "-h") {
    args.show = ResultsArgs::Show::help;
  } else if (option == "--version") {
    args.show = ResultsArgs::Show::version;
  } else if (option == "--json") {
    args.show = ResultsArgs::Show::json;
  } else if (option == "--plot" || option == "--html") {
    args.show = option == "--plot" ? ResultsArgs::Show::plot : ResultsArgs::Show::html;
    (option == "--plot" ? args.plot_file : args.html_file) = argv[2];
    if (argv[2][0] == '\0') parsed.error = option + (option == "--plot" ? " needs a FILE.png" : " needs an OUT.html");
  } else if (option == "--since") {
    args.show = ResultsArgs::Show::since;
    if (!parse_since(argv[2], args.since))
      parsed.error = "TIME must be like 2025-01-02T03:04:05Z or 2025-01-02 (UTC), not \"" + std::string(argv[2]) + "\"";
  } else if (!option.empty() && option[0] == '-') {
    parsed.error = "unknown argument \"" + option + "\"";
  }
  for (int i = first_file; parsed.error.empty() && i < argc; ++i) {
    const std::string file = argv[i];
    // A second option after the first is a mistake, not a file's name.
    if (file.empty() || file[0] == '-') {
      parsed.error = file.empty() ? "a FILE's name is empty" : "too many arguments";
      break;
    }
    args.files.push_back(file);
  }
  return parsed;
}

