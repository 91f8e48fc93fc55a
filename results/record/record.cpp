/*
 * Turns a Record into the single JSON line stored for it, and answers small questions other code
 * asks about records. Every number passes through rounded with a fixed scale per field, which
 * keeps lines short. ordered_json keeps keys in the order they are assigned, so every line lists
 * its keys in the same order. Optional values take one of two forms: put and put_seconds leave the
 * key out, while or_null and the *_or_null helpers write null, so the key is always present. Times
 * are written and read as ISO 8601 UTC, and reading accepts only text that formats back to itself.
 */
#include "results/record/record.h"

#include <cmath>
#include <cstdio>

namespace {

using Json = nlohmann::ordered_json;

// Scale is a power of ten giving the decimals kept, e.g. rounded(12.345, 10) is nearbyint(123.45)
// / 10 = 12.3, in the current rounding mode.
double rounded(double value, double scale) { return std::nearbyint(value * scale) / scale; }

// Unlike put, this keeps the key and writes null when the value is absent.
template <typename T>
Json or_null(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json rounded_or_null(const std::optional<double>& value, double scale) {
  return value ? Json(rounded(*value, scale)) : Json(nullptr);
}

// Min, median and max, each to one decimal place.
Json range_json(const std::optional<ValueRange>& range) {
  if (!range) return nullptr;
  return {{"min", rounded(range->min, 1)}, {"median", rounded(range->median, 1)}, {"max", rounded(range->max, 1)}};
}

// A fraction shown as a percentage to one decimal place, e.g. 0.1234 gives "12.3%".
std::string percent_text(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", 100 * fraction);
  return text;
}

// Only what the run knows: an older record read back keeps its shape.
template <typename T>
void put(Json& object, const char* key, const std::optional<T>& value) {
  if (value) object[key] = *value;
}

// Seconds kept to the millisecond.
void put_seconds(Json& object, const char* key, const std::optional<double>& value) {
  if (value) object[key] = rounded(*value, 1000);
}

// Only the alternative the variant holds writes keys; any other alternative gives an empty object.
// Empty copy and figure texts are left out, just as absent optionals are.
Json measured_json(const Settings& settings) {
  Json m = Json::object();
  if (const auto* s = std::get_if<BandwidthSettings>(&settings)) {
    if (!s->copy.empty()) m["copy"] = s->copy;
    put(m, "threads", s->threads);
    put(m, "buffer_bytes", s->buffer_bytes);
    put(m, "repetitions", s->repetitions);
    if (!s->figure.empty()) m["figure"] = s->figure;
  } else if (const auto* s = std::get_if<FactorizationSettings>(&settings)) {
    put(m, "threads", s->threads);
    put_seconds(m, "seconds", s->seconds);
    put(m, "factored", s->factored);
  } else if (const auto* s = std::get_if<PerCoreSettings>(&settings)) {
    m["per_core"] = true;
    put_seconds(m, "seconds_each", s->seconds_each);
    put(m, "processors_measured", s->processors_measured);
  } else if (const auto* s = std::get_if<PiDigitsSettings>(&settings)) {
    put(m, "digits", s->digits);
    put(m, "announced_digits", s->announced_digits);
    put_seconds(m, "seconds", s->seconds);
    put(m, "complete", s->complete);
    put(m, "exit_status", s->exit_status);
    put(m, "threads", s->threads);
    put(m, "engine", s->engine);
  }
  return m;
}

// A bare [min, median, max] array, shorter than range_json's object, with the scale chosen per
// field.
Json triple_json(const std::optional<ValueRange>& range, double scale) {
  if (!range) return nullptr;
  return Json::array({rounded(range->min, scale), rounded(range->median, scale), rounded(range->max, scale)});
}

// A run whose energy counters are readable only with root privileges gets just readable false and
// a note, with no figures. Otherwise the package total and mean watts come from RunEnergy's own
// methods, and mean watts become null when it has none.
Json energy_json(const std::optional<RunEnergy>& energy) {
  if (!energy) return nullptr;
  if (energy->root_only) return {{"readable", false}, {"note", energy_root_only_text}};
  Json zones = Json::array();
  for (const ZoneEnergy& zone : energy->zones)
    zones.push_back({{"zone", zone.zone}, {"name", zone.name}, {"package", zone.package}, {"joules", rounded(zone.joules, 1000)}});
  return {{"readable", true},
          {"seconds", rounded(energy->seconds, 1000)},
          {"package_joules", rounded(energy->package_joules(), 1000)},
          {"mean_watts", rounded_or_null(energy->mean_watts(), 100)},
          {"zones", zones},
          {"psys_joules", rounded_or_null(energy->psys_joules, 1000)}};
}

// Short keys: the trace is most of a record's line.
Json trace_json(const std::vector<TracePoint>& trace) {
  // Each point keeps seconds to 0.01, MHz to 1, degrees to 0.1, others' load to 0.001 and watts to
  // 0.1.
  Json points = Json::array();
  for (const TracePoint& point : trace)
    points.push_back({{"s", rounded(point.seconds, 100)},
                      {"mhz", triple_json(point.frequency_mhz, 1)},
                      {"c", triple_json(point.hottest_c, 10)},
                      {"others", triple_json(point.others_load, 1000)},
                      {"w", triple_json(point.watts, 10)}});
  return points;
}

// length_given breaks out to the final return, which also catches any value outside the three
// enumerators.
const char* run_end_key(RunEnd end) {
  switch (end) {
    case RunEnd::interval_reached: return "interval";
    case RunEnd::cap_reached: return "cap";
    case RunEnd::length_given: break;
  }
  return "length given";
}

// Assignment order here fixes the key order of the conditions object in every line.
Json conditions_json(const RecordConditions& recorded) {
  const RunConditions& c = recorded.run;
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
  json["compiler"] = recorded.compiler;
  json["code_path"] = or_null(recorded.code_path);
  json["frequency_mhz"] = range_json(c.frequency_mhz);
  // Null only when neither temperature is known; when just one is known, the object keeps both
  // keys and the other is null.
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
  json["energy"] = energy_json(c.energy);
  json["trace"] = trace_json(c.trace);
  return json;
}

// Figures kept to one decimal place.
Json figures_json(const std::vector<double>& figures) {
  Json list = Json::array();
  for (const double figure : figures) list.push_back(rounded(figure, 10));
  return list;
}

Json flags_json(const std::vector<RecordFlag>& flags) {
  Json list = Json::array();
  for (const RecordFlag& flag : flags) list.push_back({{"flag", flag.name}, {"reason", flag.reason}});
  return list;
}

// ended_by is written even when there is no interval, so a reader learns why the run stopped.
void put_interval(Json& json, const RecordedInterval& recorded) {
  const std::optional<MedianInterval>& interval = recorded.interval;
  json["median_interval"] =
      interval ? Json{{"low", rounded(interval->low, 10)}, {"high", rounded(interval->high, 10)}} : Json(nullptr);
  json["ended_by"] = run_end_key(recorded.end);
}

// A processor without a figure ends after its identity and state; only a measured one carries
// figure, samples, interval, flags and conditions. Spread is kept to four decimal places.
Json processor_json(const ProcessorEntry& entry) {
  Json json;
  json["processor"] = entry.processor;
  json["core_type"] = entry.core_type.empty() ? Json(nullptr) : Json(entry.core_type);
  json["siblings"] = entry.siblings;
  json["state"] = entry.state;
  if (!entry.figure) return json;
  json["figure"] = rounded(*entry.figure, 10);
  if (entry.spread) json["spread"] = rounded(*entry.spread, 10000);
  json["samples"] = figures_json(entry.samples);
  if (entry.median_interval) put_interval(json, *entry.median_interval);
  json["flags"] = flags_json(entry.flags);
  if (entry.conditions) json["conditions"] = conditions_json(*entry.conditions);
  return json;
}

}  // namespace

// Bandwidth and factorization settings give {true, 0}. Pi-digits settings without a thread count
// read as 1, the count record-ostravel leaves out for a single thread. Every other alternative
// gives {false, 1}.
ThreadSetting thread_setting(const Settings& settings) {
  if (std::holds_alternative<BandwidthSettings>(settings) || std::holds_alternative<FactorizationSettings>(settings))
    return {true, 0};
  if (const auto* pi = std::get_if<PiDigitsSettings>(&settings)) return {false, pi->threads.value_or(1)};
  return {false, 1};
}

// Only a Pi-digits record can be unfinished; every other kind counts as finished.
bool unfinished(const Record& record) {
  const auto* pi = std::get_if<PiDigitsSettings>(&record.settings);
  return pi != nullptr && pi->complete == false;
}

RecordedInterval recorded_interval(const SampledRun& run) { return {run.interval, run.end}; }

// True for a sample list that is empty or has one sample; a record with no sample list is not
// counted here.
bool single_sample(const Record& record) { return record.samples && record.samples->size() < 2; }

bool per_core(const Record& record) { return std::holds_alternative<PerCoreSettings>(record.settings); }

// Begins with the flags drawn from the run's conditions. A noisy record is described by its median
// interval's relative half-width when both an interval and a spread exist, and by its spread alone
// otherwise. A record without an interval then gets a flag whose reason tells the case: no samples
// at all, too few samples, or enough samples whose effective count is too low.
std::vector<RecordFlag> measurement_flags(const Record& record, const RunConditions& conditions) {
  std::vector<RecordFlag> flags = condition_flags(conditions);
  if (record.noisy && record.median_interval && record.median_interval->interval && record.spread)
    flags.push_back({"noisy", "noisy: the median's 95% interval reaches " +
                                  percent_text(relative_half_width(*record.median_interval->interval,
                                                                   record.spread->median)) +
                                  " from it"});
  else if (record.noisy && record.spread)
    flags.push_back({"noisy", "noisy: spread " + percent_text(record.spread->spread)});
  if (!record.median_interval || !record.median_interval->interval) {
    const std::vector<double> none;
    const std::vector<double>& samples = record.samples ? *record.samples : none;
    std::string reason;
    if (samples.empty()) {
      reason = std::string(no_interval_text) + ": one figure, no samples";
    } else if (samples.size() < fewest_samples_for_interval) {
      reason = std::string(no_interval_text) + ": " + std::to_string(samples.size()) +
               (samples.size() == 1 ? " sample" : " samples") +
               ", fewer than six";
    } else {
      char worth[96];
      std::snprintf(worth, sizeof worth, " samples so alike in a row that they are worth %.1f, fewer than six",
                    effective_sample_count(samples));
      reason = std::string(no_interval_text) + ": " + std::to_string(samples.size()) + worth;
    }
    flags.push_back({no_interval_text, reason});
  }
  return flags;
}

// Names the compiler that built this file, fixed at compile time.
std::string compiler_text() {
#if defined(__clang__)
  return "clang " __clang_version__;
#elif defined(__GNUC__)
  return "GCC " __VERSION__;
#else
  return "unknown";
#endif
}

// Keys go into the line in this order. The summary figures appear only with a spread. A record
// with conditions always has a flags array, even when it is empty. The machine id appears only
// when one exists.
std::string record_line(const Record& r) {
  Json record;
  record["time"] = iso8601_utc(r.time);
  record["program"] = r.program;
  record["version"] = r.version;
  record["measured"] = measured_json(r.settings);
  record["figure"] = rounded(r.figure, 10);
  record["unit"] = r.unit;
  if (r.spread) {
    record["best"] = rounded(r.spread->best, 10);
    record["median"] = rounded(r.spread->median, 10);
    record["mean"] = rounded(r.spread->mean, 10);
    record["spread"] = rounded(r.spread->spread, 10000);
    record["noisy"] = r.noisy;
  }
  if (r.samples) record["samples"] = figures_json(*r.samples);
  if (r.median_interval) put_interval(record, *r.median_interval);
  if (r.conditions || !r.flags.empty()) record["flags"] = flags_json(r.flags);
  if (!r.per_processor.empty()) {
    Json processors = Json::array();
    for (const ProcessorEntry& entry : r.per_processor) processors.push_back(processor_json(entry));
    record["per_processor"] = processors;
  }
  record["machine"] = {{"host", r.machine.host},
                       {"processor", r.machine.processor},
                       {"processors", r.machine.processors},
                       {"memory_bytes", r.machine.memory_bytes},
                       {"kernel", r.machine.kernel}};
  if (!r.machine.id.empty()) record["machine"]["id"] = r.machine.id;
  if (r.conditions) record["conditions"] = conditions_json(*r.conditions);
  // Texts from /proc or uname that are not UTF-8 must not cost the record.
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Empty when gmtime_r fails or the text does not fit; e.g. time 0 gives "1970-01-01T00:00:00Z".
std::string iso8601_utc(std::time_t at) {
  std::tm parts{};
  char text[32];
  if (gmtime_r(&at, &parts) == nullptr || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts) == 0)
    return "";
  return text;
}

// %n stores how many characters were read without adding to the count of six, so requiring the
// length to equal the text's size rejects trailing characters.
bool parse_iso8601_utc(const std::string& text, std::time_t& at) {
  std::tm parts{};
  int length = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                  &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &length) != 6 ||
      static_cast<size_t>(length) != text.size())
    return false;
  // struct tm counts years from 1900 and months from 0.
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  // Formatting the result again also rejects texts that are not in canonical form, e.g.
  // "2024-1-05T00:00:00Z" parses but comes back as "2024-01-05T00:00:00Z".
  const std::time_t candidate = timegm(&parts);
  // Out-of-range fields (month 13, second 61) come back as another text.
  if (candidate == -1 || iso8601_utc(candidate) != text) return false;
  at = candidate;
  return true;
}
