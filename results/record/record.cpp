#include "results/record/record.h"

#include <cmath>
#include <cstdio>

namespace {

using Json = nlohmann::ordered_json;

double rounded(double value, double scale) { return std::nearbyint(value * scale) / scale; }

template <typename T>
Json or_null(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json rounded_or_null(const std::optional<double>& value, double scale) {
  return value ? Json(rounded(*value, scale)) : Json(nullptr);
}

Json range_json(const std::optional<ValueRange>& range) {
  if (!range) return nullptr;
  return {{"min", rounded(range->min, 1)}, {"median", rounded(range->median, 1)}, {"max", rounded(range->max, 1)}};
}

std::string percent_text(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", 100 * fraction);
  return text;
}

}  // namespace

Json conditions_json(const RunConditions& c, const std::string& code_path) {
  const StartConditions& s = c.start;
  Json json;
  json["processors"] = s.processors;
  json["governors"] = or_null(s.governors);
  json["energy_performance_preferences"] = or_null(s.energy_preferences);
  json["smt"] = or_null(s.smt);
  json["power"] = or_null(s.power);
  json["virtual_machine"] = s.virtual_machine;
  // A guest's /proc/stat shows only what the host lets it see: its steal
  // column can stay 0 while other guests halve the figures.
  json["host_load"] = s.virtual_machine ? "unseen" : "seen";
  json["dmi_product"] = or_null(s.dmi_product);
  json["microcode"] = or_null(s.microcode);
  json["core_types"] = or_null(s.core_types);
  json["kernel"] = or_null(s.kernel);
  json["compiler"] = compiler_text();
  json["code_path"] = code_path.empty() ? Json(nullptr) : Json(code_path);
  json["frequency_mhz"] = range_json(c.frequency_mhz);
  json["hottest_c"] = c.hottest_start_c || c.hottest_max_c
                          ? Json{{"start", rounded_or_null(c.hottest_start_c, 10)},
                                 {"max", rounded_or_null(c.hottest_max_c, 10)}}
                          : Json(nullptr);
  json["throttle_gained"] = or_null(c.throttle_gained);
  json["wall_seconds"] = rounded(c.wall_seconds, 1000);
  json["own_cpu_seconds"] = rounded(c.own_cpu_seconds, 1000);
  json["others_cpu_seconds"] = rounded_or_null(c.others_cpu_seconds, 1000);
  json["steal_seconds"] = rounded_or_null(c.steal_seconds, 1000);
  json["sampler"] = {{"samples", c.sampler.samples},
                     {"wakeups", c.sampler.wakeups},
                     {"cpu_seconds", rounded(c.sampler.cpu_seconds, 1e6)}};
  return json;
}

std::vector<ConditionFlag> measurement_flags(const Measurement& measurement, const RunConditions& conditions) {
  std::vector<ConditionFlag> flags = condition_flags(conditions);
  if (measurement.noisy && measurement.spread)
    flags.push_back({"noisy", "noisy: spread " + percent_text(measurement.spread->spread)});
  if (measurement.samples.size() < 2)
    flags.push_back({"no noise estimate", measurement.samples.empty() ? "no noise estimate: one figure only"
                                                                      : "no noise estimate: one sample only"});
  return flags;
}

std::string compiler_text() {
#if defined(__clang__)
  return "clang " __clang_version__;
#elif defined(__GNUC__)
  return "GCC " __VERSION__;
#else
  return "unknown";
#endif
}

std::string record_line(const Measurement& measurement, const Machine& machine, const RunConditions& conditions,
                        std::time_t at, const std::string& version) {
  Json record;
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
  Json samples = Json::array();
  for (const double sample : measurement.samples) samples.push_back(rounded(sample, 10));
  record["samples"] = samples;
  Json flags = Json::array();
  for (const ConditionFlag& flag : measurement_flags(measurement, conditions))
    flags.push_back({{"flag", flag.name}, {"reason", flag.reason}});
  record["flags"] = flags;
  if (measurement.per_processor.is_array()) record["per_processor"] = measurement.per_processor;
  record["machine"] = {{"host", machine.host},
                       {"processor", machine.processor},
                       {"processors", machine.processors},
                       {"memory_bytes", machine.memory_bytes},
                       {"kernel", machine.kernel}};
  if (!machine.id.empty()) record["machine"]["id"] = machine.id;
  record["conditions"] = conditions_json(conditions, measurement.code_path);
  // Texts from /proc or uname that are not UTF-8 must not cost the record.
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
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
