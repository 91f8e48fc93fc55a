/*
 * Turns the bandwidth command line into BandwidthArgs or an error text, checking the positional
 * arguments in order. The first bad one stops parsing and returns its message, with any fields
 * parsed before it left set and the rest at their defaults.
 */
#include "companions/bandwidth/bandwidth_args.h"

#include <cerrno>
#include <cstdlib>

namespace {

// A whole decimal number in [low, high], nothing else; -1 otherwise.
long long whole_number(const char* text, long long low, long long high) {
  // Requiring a digit first rejects what strtoll would otherwise accept, such as a leading space
  // or sign ("+5", "-3"). The errno test catches overflow, the end test catches trailing text
  // ("12x"), and the range then applies, so "101" gives -1 for [1, 100].
  if (*text < '0' || *text > '9') return -1;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return -1;
  return value;
}

}  // namespace

ParsedBandwidthArgs parse_bandwidth_args(int argc, const char* const* argv) {
  ParsedBandwidthArgs parsed;
  // argv[0] is the program, so four entries means three arguments.
  if (argc > 4) {
    parsed.error = "too many arguments (at most three)";
    return parsed;
  }
  if (argc > 1) {
    const long long repetitions = whole_number(argv[1], 1, 100);
    if (repetitions < 0) {
      parsed.error = "the number of repetitions must be a whole number from 1 to 100, not \"" +
                     std::string(argv[1]) + "\"";
      return parsed;
    }
    parsed.args.repetitions = static_cast<int>(repetitions);
  }
  if (argc > 2) {
    const std::string figure = argv[2];
    if (figure == "max") {
      parsed.args.figure = Figure::best;
    } else if (figure == "avg") {
      parsed.args.figure = Figure::mean;
    } else {
      parsed.error = "the figure to report must be \"max\" or \"avg\", not \"" + figure + "\"";
      return parsed;
    }
  }
  if (argc > 3) {
    const long long mib = whole_number(argv[3], 1, 65536);
    if (mib < 0) {
      parsed.error = "the buffer size must be a whole number of MiB from 1 to 65536, not \"" +
                     std::string(argv[3]) + "\"";
      return parsed;
    }
    parsed.args.buffer_mib = static_cast<size_t>(mib);
  }
  return parsed;
}

