/*
 * Recognises a lone --help, -h or --version argument, and builds the version line from the suite's
 * name and version constants.
 */
#include "suite/program_info.h"

#include "suite/version.h"

InfoRequest info_request(int argc, const char* const* argv) {
  // Any other argument count, such as --help beside a file, gives none.
  if (argc != 2) return InfoRequest::none;
  const std::string argument = argv[1];
  if (argument == "--help" || argument == "-h") return InfoRequest::help;
  if (argument == "--version") return InfoRequest::version;
  return InfoRequest::none;
}

std::string version_line(const std::string& program) {
  return program + " (" + suite_name + ") " + suite_version;
}
