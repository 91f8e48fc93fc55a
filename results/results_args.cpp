/*
 * Turns the results program's command line into ResultsArgs in one pass and stops at the first
 * problem, leaving its message in the error field. Bare words are files. Each value-taking option
 * consumes the next argument. At most one of --json, --csv and --since may choose standard output.
 * --since values go through parse_since, which accepts a full UTC timestamp or a bare day.
 */
#include "results/results_args.h"

#include "results/record/record.h"

bool parse_since(const std::string& text, std::time_t& at) {
  if (parse_iso8601_utc(text, at)) return true;
  // Only a ten-character text such as "2025-01-02" is tried again with "T00:00:00Z" appended,
  // which makes it that day's midnight UTC.
  return text.size() == 10 && parse_iso8601_utc(text + "T00:00:00Z", at);
}

namespace {

// What an option's value is called in its message.
const char* value_name(const std::string& option) {
  if (option == "--plot") return "a FILE.png";
  if (option == "--html") return "an OUT.html";
  if (option == "--prometheus") return "a FILE";
  if (option == "--baseline") return "a NAME";
  return "a TIME";
}

}  // namespace

ParsedResultsArgs parse_results_args(int argc, const char* const* argv) {
  ParsedResultsArgs parsed;
  ResultsArgs& args = parsed.args;
  std::string& error = parsed.error;
  bool shown = false;  // an option chose standard output's content
  // A second output choice sets the error but still overwrites args.show; the loop condition then
  // stops at the next argument.
  const auto show = [&](ResultsArgs::Show what, const std::string& option) {
    if (shown) error = "too many arguments: " + option + " beside another of --json, --csv and --since";
    args.show = what;
    shown = true;
  };
  for (int i = 1; error.empty() && i < argc; ++i) {
    const std::string option = argv[i];
    if (option.empty()) {
      error = "a FILE's name is empty";
    } else if (option[0] != '-') {
      args.files.push_back(option);
    } else if (option == "--help" || option == "-h" || option == "--version") {
      // These must stand alone: beside any other argument (argc above 2) they set an error,
      // although args.show is still set.
      if (argc > 2) error = "too many arguments";
      args.show = option == "--version" ? ResultsArgs::Show::version : ResultsArgs::Show::help;
    } else if (option == "--json") {
      show(ResultsArgs::Show::json, option);
    } else if (option == "--csv") {
      show(ResultsArgs::Show::csv, option);
    } else if (option == "--plot" || option == "--html" || option == "--prometheus" || option == "--baseline" ||
               option == "--since") {
      // A missing or empty next argument is an error, so "--plot" as the last word gives "--plot
      // needs a FILE.png". A value that begins with "-" is still taken.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = option + " needs " + value_name(option);
        break;
      }
      const std::string value = argv[++i];
      // nullptr stands for --since, the one option whose value is parsed rather than stored.
      std::string* slot = option == "--plot"         ? &args.plot_file
                          : option == "--html"       ? &args.html_file
                          : option == "--prometheus" ? &args.prometheus_file
                          : option == "--baseline"   ? &args.baseline
                                                     : nullptr;
      if (slot == nullptr) {
        show(ResultsArgs::Show::since, option);
        if (error.empty() && !parse_since(value, args.since))
          error = "TIME must be like 2025-01-02T03:04:05Z or 2025-01-02 (UTC), not \"" + value + "\"";
      } else if (!slot->empty()) {
        error = "too many arguments: " + option + " twice";
      } else {
        *slot = value;
      }
    } else {
      error = "unknown argument \"" + option + "\"";
    }
  }
  return parsed;
}
