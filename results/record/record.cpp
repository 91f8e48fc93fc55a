#include "record.h"

#include <cmath>
#include <cstdio>

namespace {

double rounded(double value, double scale) { return std::nearbyint(value * scale) / scale; }

}  // namespace

std::string record_line(const Measurement& measurement, const Machine& machine, std::time_t at,
                        const std::string& version) {
  nlohmann::ordered_json record;
  record["time"] = iso8601_utc(at);
  record["program"] = measurement.program;
  record["version"] = version;
  record["measured"] = measurement.measured.is_object() ? measurement.measured : nlohmann::ordered_json::object();
  record["figure"] = rounded(measurement.figure, 10);
  record["unit"] = measurement.unit;
  if (measurement.spread) {
    record["best"] = rounded(measurement.spread->best, 10);
    record["median"] = rounded(measurement.spread->median, 10);
    record["mean"] = rounded(measurement.spread->mean, 10);
    record["spread"] = rounded(measurement.spread->spread, 10000);
    record["noisy"] = measurement.noisy;
  }
  record["machine"] = {{"host", machine.host},
                       {"processor", machine.processor},
                       {"processors", machine.processors},
                       {"memory_bytes", machine.memory_bytes},
                       {"kernel", machine.kernel}};
  if (!machine.id.empty()) record["machine"]["id"] = machine.id;
  // Texts from /proc or uname that are not UTF-8 must not cost the record.
  return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string iso8601_utc(std::time_t at) {
  std::tm parts{};
  char text[32];
  if (gmtime_r(&at, &parts) == nullptr || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts) == 0)
    return "";
  return text;
}

bool parse_iso8601_utc(const std::string& text, std::time_t& at) {
  std::tm parts{};
  int length = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                  &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &length) != 6 ||
      static_cast<size_t>(length) != text.size())
    return false;
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  const std::time_t candidate = timegm(&parts);
  // Out-of-range fields (month 13, second 61) come back as another text.
  if (candidate == -1 || iso8601_utc(candidate) != text) return false;
  at = candidate;
  return true;
}
