// The one reader of the record's line. Records come from other machines and
// older versions: a field of the wrong type reads as absent, a field this
// version does not know is passed over, and only what no run could have
// written (a figure beyond any machine) makes the line no record.
#include <algorithm>
#include <cmath>

#include "results/record/record.h"
#include "results/record/visible_text.h"

namespace {

using Json = nlohmann::ordered_json;

// Every reader below starts here. A non-object where an object was expected reads as absent, never
// as an exception. The pointer points into `object` and lives only as long as it does.
const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// A field holding a string passes through visible(); a field of any other type reads as absent.
std::optional<std::string> text_field(const Json& object, const char* key) {
  const Json* found = member(object, key);
  if (found == nullptr || !found->is_string()) return std::nullopt;
  return visible(found->get<std::string>());
}

// Integers and floats both read as double. A value that is not finite counts as absent.
std::optional<double> number_field(const Json& object, const char* key) {
  const Json* found = member(object, key);
  if (found == nullptr || !found->is_number()) return std::nullopt;
  const double value = found->get<double>();
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> truth_field(const Json& object, const char* key) {
  const Json* found = member(object, key);
  if (found == nullptr || !found->is_boolean()) return std::nullopt;
  return found->get<bool>();
}

// A count a run could give: whole, from 0 to `largest`.
template <typename T>
std::optional<T> count_field(const Json& object, const char* key, double largest) {
  // The range is checked before llround, so the cast never overflows T. With largest 1 << 20, 3.6
  // reads as 4, while -1 and 2000000 read as absent.
  const std::optional<double> value = number_field(object, key);
  if (!value || *value < 0 || *value > largest) return std::nullopt;
  return static_cast<T>(std::llround(*value));
}

// The bound is 1 << 20, that is 1048576. The same bound holds for processor numbers below.
std::optional<int> small_count(const Json& object, const char* key) { return count_field<int>(object, key, 1 << 20); }

std::optional<uint64_t> large_count(const Json& object, const char* key) {
  return count_field<uint64_t>(object, key, 1e15);
}

// Seconds run from 0 to 1e9. Anything outside reads as absent rather than failing the record.
std::optional<double> seconds_field(const Json& object, const char* key) {
  const std::optional<double> value = number_field(object, key);
  if (!value || *value < 0 || *value > 1e9) return std::nullopt;
  return value;
}

// Items that are not strings are dropped. An empty array gives an empty vector, which is not the
// same as the absent result for a missing or non-array field.
std::optional<std::vector<std::string>> texts_field(const Json& object, const char* key) {
  const Json* found = member(object, key);
  if (found == nullptr || !found->is_array()) return std::nullopt;
  std::vector<std::string> texts;
  for (const Json& item : *found)
    if (item.is_string()) texts.push_back(visible(item.get<std::string>()));
  return texts;
}

// Unlike texts_field, an absent field and an empty list both give an empty vector. Numbers are
// truncated by the cast, so 2.7 reads as processor 2, and out-of-range items are dropped.
std::vector<int> processors_field(const Json& object, const char* key) {
  std::vector<int> processors;
  const Json* found = member(object, key);
  if (found == nullptr || !found->is_array()) return processors;
  for (const Json& item : *found)
    if (item.is_number() && item.get<double>() >= 0 && item.get<double>() < 1 << 20)
      processors.push_back(static_cast<int>(item.get<double>()));
  return processors;
}

// Takes the array itself; the callers check is_array first. Non-numeric and non-finite items are
// dropped, so [1, "x", 3] reads as {1, 3}.
std::vector<double> figures_field(const Json& list) {
  std::vector<double> figures;
  for (const Json& item : list)
    if (item.is_number() && std::isfinite(item.get<double>())) figures.push_back(item.get<double>());
  return figures;
}

// Only objects with a string "flag" count. A missing or non-string "reason" reads as "".
std::vector<RecordFlag> flags_field(const Json& object) {
  std::vector<RecordFlag> flags;
  const Json* found = member(object, "flags");
  if (found == nullptr || !found->is_array()) return flags;
  for (const Json& flag : *found)
    if (const auto name = text_field(flag, "flag")) flags.push_back({*name, text_field(flag, "reason").value_or("")});
  return flags;
}

// The largest figure of each unit that a record may hold: far beyond any
// machine this suite runs on (100 TB/s of copying, ten billion factorizations
// or digits a second), so only a record that no run could have written fails.
double largest_figure(const std::string& unit) {
  // The unit is compared exactly as written, so "mb/s" falls to the 1e12 catch-all for units this
  // version does not know.
  if (unit == "MB/s") return 1e8;
  if (unit == "FPS" || unit == "DPS") return 1e10;
  return 1e12;
}

// Zero fails here, since a finished run's figure is a rate it measured. With "MB/s", 1e8 passes
// and 1e8 + 1 fails.
bool measurable(double figure, const std::string& unit) {
  return std::isfinite(figure) && figure > 0 && figure <= largest_figure(unit);
}

// All three of min, median and max must be present; their order is not checked.
std::optional<ValueRange> range_field(const Json& object, const char* key) {
  const Json* found = member(object, key);
  if (found == nullptr) return std::nullopt;
  const auto min = number_field(*found, "min"), median = number_field(*found, "median"),
             max = number_field(*found, "max");
  if (!min || !median || !max) return std::nullopt;
  return ValueRange{*min, *median, *max};
}

// Exactly three finite numbers, or the whole triple is absent. A single bad value discards the
// other two.
std::optional<ValueRange> triple_field(const Json& object, const char* key) {
  const Json* found = member(object, key);
  if (found == nullptr || !found->is_array() || found->size() != 3) return std::nullopt;
  double values[3];
  for (size_t i = 0; i < 3; ++i) {
    if (!(*found)[i].is_number()) return std::nullopt;
    values[i] = (*found)[i].get<double>();
    if (!std::isfinite(values[i])) return std::nullopt;
  }
  return ValueRange{values[0], values[1], values[2]};
}

std::optional<RunEnergy> energy_field(const Json& object) {
  const Json* found = member(object, "energy");
  if (found == nullptr || !found->is_object()) return std::nullopt;
  RunEnergy energy;
  // An explicit "readable": false marks root_only and ignores the rest of the object. A missing
  // "readable" is read as readable.
  if (truth_field(*found, "readable") == false) {
    energy.root_only = true;
    return energy;
  }
  // Zones without a numeric "joules" or a text "name" are skipped. "zone" and "package" default to
  // "".
  energy.seconds = seconds_field(*found, "seconds").value_or(0);
  energy.psys_joules = number_field(*found, "psys_joules");
  if (const Json* zones = member(*found, "zones"); zones != nullptr && zones->is_array())
    for (const Json& zone : *zones) {
      const auto joules = number_field(zone, "joules");
      const auto name = text_field(zone, "name");
      if (!joules || !name) continue;
      energy.zones.push_back({text_field(zone, "zone").value_or(""), *name, text_field(zone, "package").value_or(""),
                              *joules});
    }
  return energy;
}

// Points without "s" are skipped. Each of the four triples is optional on its own, so a point may
// carry a frequency but no temperature.
std::vector<TracePoint> trace_field(const Json& object) {
  std::vector<TracePoint> trace;
  const Json* found = member(object, "trace");
  if (found == nullptr || !found->is_array()) return trace;
  for (const Json& item : *found) {
    const auto seconds = number_field(item, "s");
    if (!seconds) continue;
    trace.push_back({*seconds, triple_field(item, "mhz"), triple_field(item, "c"), triple_field(item, "others"),
                     triple_field(item, "w")});
  }
  return trace;
}

// "ended_by" decides whether an interval is recorded at all. A missing or unknown word makes it
// absent even if "median_interval" is present. A known word with no usable low/high pair (or low >
// high) still records the end, with no interval.
std::optional<RecordedInterval> interval_field(const Json& object) {
  const std::optional<std::string> ended_by = text_field(object, "ended_by");
  if (!ended_by) return std::nullopt;
  RecordedInterval recorded;
  if (*ended_by == "interval") recorded.end = RunEnd::interval_reached;
  else if (*ended_by == "cap") recorded.end = RunEnd::cap_reached;
  else if (*ended_by == "length given") recorded.end = RunEnd::length_given;
  else return std::nullopt;
  if (const Json* interval = member(object, "median_interval")) {
    const auto low = number_field(*interval, "low"), high = number_field(*interval, "high");
    if (low && high && *low <= *high) recorded.interval = MedianInterval{*low, *high};
  }
  return recorded;
}

// Missing wall and own CPU seconds, sampler counts and sampler seconds read as 0. A missing
// virtual_machine reads as false. The rest stay absent.
RecordConditions read_conditions(const Json& json) {
  RecordConditions recorded;
  RunConditions& c = recorded.run;
  StartConditions& s = c.start;
  s.processors = processors_field(json, "processors");
  s.governors = texts_field(json, "governors");
  s.energy_preferences = texts_field(json, "energy_performance_preferences");
  s.smt = truth_field(json, "smt");
  s.power = text_field(json, "power");
  s.virtual_machine = truth_field(json, "virtual_machine").value_or(false);
  s.dmi_product = text_field(json, "dmi_product");
  s.microcode = text_field(json, "microcode");
  s.core_types = texts_field(json, "core_types");
  s.kernel = text_field(json, "kernel");
  recorded.compiler = text_field(json, "compiler").value_or("");
  recorded.code_path = text_field(json, "code_path");
  c.frequency_mhz = range_field(json, "frequency_mhz");
  if (const Json* hottest = member(json, "hottest_c")) {
    c.hottest_start_c = number_field(*hottest, "start");
    c.hottest_max_c = number_field(*hottest, "max");
  }
  c.throttle_gained = large_count(json, "throttle_gained");
  c.wall_seconds = seconds_field(json, "wall_seconds").value_or(0);
  c.own_cpu_seconds = seconds_field(json, "own_cpu_seconds").value_or(0);
  c.others_cpu_seconds = seconds_field(json, "others_cpu_seconds");
  c.steal_seconds = seconds_field(json, "steal_seconds");
  if (const Json* sampler = member(json, "sampler")) {
    c.sampler.samples = large_count(*sampler, "samples").value_or(0);
    c.sampler.wakeups = large_count(*sampler, "wakeups").value_or(0);
    c.sampler.cpu_seconds = seconds_field(*sampler, "cpu_seconds").value_or(0);
  }
  c.energy = energy_field(json);
  c.trace = trace_field(json);
  return recorded;
}

std::optional<RecordConditions> conditions_field(const Json& object) {
  const Json* found = member(object, "conditions");
  if (found == nullptr || !found->is_object()) return std::nullopt;
  return read_conditions(*found);
}

// The kind of figure tells the settings apart: a per-core run says so, and
// each program's unit is its own.
Settings read_settings(const Json& m, const std::string& unit) {
  if (truth_field(m, "per_core") == true)
    return PerCoreSettings{seconds_field(m, "seconds_each"), small_count(m, "processors_measured")};
  if (unit == "MB/s")
    return BandwidthSettings{text_field(m, "copy").value_or(""), text_field(m, "figure").value_or(""),
                             small_count(m, "repetitions"), large_count(m, "buffer_bytes"),
                             small_count(m, "threads")};
  if (unit == "FPS")
    return FactorizationSettings{small_count(m, "threads"), seconds_field(m, "seconds"), large_count(m, "factored")};
  if (unit == "DPS")
    return PiDigitsSettings{large_count(m, "digits"),      large_count(m, "announced_digits"),
                            seconds_field(m, "seconds"),   truth_field(m, "complete"),
                            count_field<int>(m, "exit_status", 255), small_count(m, "threads"),
                            text_field(m, "engine")};
  return OtherSettings{};
}

// A per-core run's processors; false when an entry is not one a run writes:
// a measured processor's figure must be a figure the program could measure.
bool read_per_processor(const Json& list, const std::string& unit, std::vector<ProcessorEntry>& entries) {
  if (!list.is_array()) return false;
  for (const Json& item : list) {
    if (!item.is_object()) return false;
    ProcessorEntry entry;
    const auto processor = number_field(item, "processor");
    const auto state = text_field(item, "state");
    // Processor numbers run from 0 up to, but not including, 1 << 20. The value is truncated when
    // cast to int.
    if (!processor || !(*processor >= 0 && *processor < 1 << 20) || !state) return false;
    entry.processor = static_cast<int>(*processor);
    entry.state = *state;
    entry.core_type = text_field(item, "core_type").value_or("");
    entry.siblings = processors_field(item, "siblings");
    entry.figure = number_field(item, "figure");
    // A "measured" entry must carry a measurable figure. Every other state must carry none; a
    // figure on an "offline" entry rejects the line.
    if (entry.state == "measured" ? !entry.figure || !measurable(*entry.figure, unit) : entry.figure.has_value())
      return false;
    entry.spread = number_field(item, "spread");
    // A spread outside 0 to 1 is only dropped here, while the same fault at the top level
    // (read_spread) rejects the whole record.
    if (entry.spread && !(*entry.spread >= 0 && *entry.spread <= 1)) entry.spread.reset();
    if (const Json* samples = member(item, "samples"); samples != nullptr && samples->is_array())
      entry.samples = figures_field(*samples);
    entry.median_interval = interval_field(item);
    entry.flags = flags_field(item);
    entry.conditions = conditions_field(item);
    entries.push_back(std::move(entry));
  }
  return true;
}

// Clamping before the casts keeps bad values in range: -5 processors reads as 0, and 1e30 bytes
// reads as 1e18.
Machine read_machine(const Json& machine, const std::string& processor) {
  Machine m;
  m.processor = processor;
  m.host = text_field(machine, "host").value_or("");
  m.processors = static_cast<int>(std::clamp(number_field(machine, "processors").value_or(0), 0.0, 1e6));
  m.memory_bytes = static_cast<uint64_t>(std::clamp(number_field(machine, "memory_bytes").value_or(0), 0.0, 1e18));
  m.kernel = text_field(machine, "kernel").value_or("");
  m.id = text_field(machine, "id").value_or("");
  return m;
}

// The spread of a record that has one: every spread field a run writes.
// A present figure must be one a run could measure.
bool read_spread(const Json& json, const std::string& unit, std::optional<Spread>& spread) {
  const auto best = number_field(json, "best"), median = number_field(json, "median"), mean = number_field(json, "mean"),
             fraction = number_field(json, "spread");
  for (const auto& figure : {best, median, mean})
    if (figure && !measurable(*figure, unit)) return false;
  if (fraction && !(*fraction >= 0 && *fraction <= 1)) return false;
  if (best && median && mean && fraction) spread = Spread{*best, *median, *mean, *fraction};
  return true;
}

}  // namespace

std::optional<Record> read_record(const std::string& line) {
  // Parsing with no callback and exceptions off turns bad JSON into a discarded value. That value
  // is not an object, so the line is rejected rather than throwing.
  Json json = Json::parse(line, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  Record record;
  const Json* time = member(json, "time");
  const auto program = text_field(json, "program");
  const auto figure = number_field(json, "figure");
  const auto unit = text_field(json, "unit");
  const Json* machine = member(json, "machine");
  if (time == nullptr || !time->is_string() || !parse_iso8601_utc(time->get<std::string>(), record.time) || !program ||
      program->empty() || !figure || !unit || machine == nullptr || !machine->is_object())
    return std::nullopt;
  const auto processor = text_field(*machine, "processor");
  if (!processor) return std::nullopt;
  // The unit chooses the limits; it is matched before being made visible,
  // which leaves every unit of ours unchanged.
  const std::string& raw_unit = json["unit"].get_ref<const std::string&>();
  record.program = *program;
  record.version = text_field(json, "version").value_or("");
  const Json* measured = member(json, "measured");
  // The settings are filled in before the figure check below, because unfinished() is asked of the
  // record as it stands at that point.
  record.settings = read_settings(measured != nullptr ? *measured : Json::object(), raw_unit);
  record.figure = *figure;
  record.unit = *unit;
  // A run cut short may have measured nothing yet; any other run's figure is
  // a rate it measured. A record that says otherwise was not written by a run.
  const bool figure_holds = unfinished(record) ? *figure >= 0 && *figure <= largest_figure(raw_unit)
                                               : measurable(*figure, raw_unit);
  if (!figure_holds || !read_spread(json, raw_unit, record.spread)) return std::nullopt;
  record.noisy = truth_field(json, "noisy").value_or(false);
  // A "samples" field that is not an array leaves samples absent, as in the oldest records; an
  // empty array gives an empty list.
  if (const Json* samples = member(json, "samples"); samples != nullptr && samples->is_array())
    record.samples = figures_field(*samples);
  record.median_interval = interval_field(json);
  record.flags = flags_field(json);
  // An absent per_processor leaves the list empty. A present one that fails read_per_processor
  // rejects the line.
  if (const Json* processors = member(json, "per_processor");
      processors != nullptr && !read_per_processor(*processors, raw_unit, record.per_processor))
    return std::nullopt;
  record.machine = read_machine(*machine, *processor);
  record.conditions = conditions_field(json);
  // Moved in last, after every check has passed, so a rejected line never leaves a half-filled
  // json behind.
  record.json = std::move(json);
  return record;
}
