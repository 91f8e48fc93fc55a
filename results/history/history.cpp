#include "results/history/history.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "results/record/record.h"
#include "results/history/visible_text.h"

namespace {

using Json = nlohmann::ordered_json;

std::optional<std::string> text_field(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::optional<double> number_field(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number()) return std::nullopt;
  return found->get<double>();
}

std::optional<bool> truth_field(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_boolean()) return std::nullopt;
  return found->get<bool>();
}

// The largest figure of each unit that a record may hold: far beyond any
// machine this suite runs on (100 TB/s of copying, ten billion factorizations
// or digits a second), so only a record that no run could have written fails.
double largest_figure(const std::string& unit) {
  if (unit == "MB/s") return 1e8;
  if (unit == "FPS" || unit == "DPS") return 1e10;
  return 1e12;
}

bool measurable(double figure, const std::string& unit) {
  return std::isfinite(figure) && figure > 0 && figure <= largest_figure(unit);
}

// A figure field that is present must hold a figure; an absent one is fine.
bool absent_or_measurable(const std::optional<double>& figure, const std::string& unit) {
  return !figure || measurable(*figure, unit);
}

// The texts of `measured` that the tables show, made visible. Only its own
// fields: nothing this reader shows lies deeper, and a walk into a line nested
// 100,000 deep would cost the stack.
void make_texts_visible(Json& measured) {
  for (auto& item : measured.items())
    if (item.value().is_string()) item.value() = visible(item.value().get<std::string>());
}

// A per-core run's processors; false when an entry is not one a run writes:
// a measured processor's figure must be a figure the program could measure.
bool parse_per_processor(const Json& list, const std::string& unit, std::vector<ProcessorEntry>& entries) {
  if (!list.is_array()) return false;
  for (const Json& item : list) {
    if (!item.is_object()) return false;
    ProcessorEntry entry;
    const auto processor = number_field(item, "processor");
    const auto state = text_field(item, "state");
    if (!processor || !(*processor >= 0 && *processor < 1 << 20) || !state) return false;
    entry.processor = static_cast<int>(*processor);
    entry.state = visible(*state);
    entry.core_type = visible(text_field(item, "core_type").value_or(""));
    const auto siblings = item.find("siblings");
    if (siblings != item.end() && siblings->is_array())
      for (const Json& sibling : *siblings)
        if (sibling.is_number() && sibling.get<double>() >= 0 && sibling.get<double>() < 1 << 20)
          entry.siblings.push_back(static_cast<int>(sibling.get<double>()));
    entry.figure = number_field(item, "figure");
    if (entry.state == "measured" ? !entry.figure || !measurable(*entry.figure, unit) : entry.figure.has_value())
      return false;
    entries.push_back(std::move(entry));
  }
  return true;
}

std::optional<Record> parse_record(const std::string& line) {
  Json json = Json::parse(line, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  Record record;
  const auto time = text_field(json, "time");
  const auto program = text_field(json, "program");
  const auto figure = number_field(json, "figure");
  const auto unit = text_field(json, "unit");
  const auto machine = json.find("machine");
  if (!time || !parse_iso8601_utc(*time, record.time) || !program || program->empty() || !figure || !unit ||
      machine == json.end() || !machine->is_object())
    return std::nullopt;
  const auto processor = text_field(*machine, "processor");
  if (!processor) return std::nullopt;
  record.program = visible(*program);
  record.version = visible(text_field(json, "version").value_or(""));
  const auto measured = json.find("measured");
  record.measured = measured != json.end() && measured->is_object() ? *measured : Json::object();
  make_texts_visible(record.measured);
  record.figure = *figure;
  record.unit = visible(*unit);
  record.best = number_field(json, "best");
  record.median = number_field(json, "median");
  record.mean = number_field(json, "mean");
  record.spread = number_field(json, "spread");
  record.noisy = truth_field(json, "noisy").value_or(false);
  record.complete = truth_field(record.measured, "complete");
  const auto samples = json.find("samples");
  if (samples != json.end() && samples->is_array()) {
    record.samples.emplace();
    for (const Json& sample : *samples)
      if (sample.is_number()) record.samples->push_back(sample.get<double>());
  }
  const auto flags = json.find("flags");
  if (flags != json.end() && flags->is_array())
    for (const Json& flag : *flags)
      if (flag.is_object())
        if (const auto name = text_field(flag, "flag"))
          record.flags.push_back({visible(*name), visible(text_field(flag, "reason").value_or(""))});
  const auto conditions = json.find("conditions");
  if (conditions != json.end() && conditions->is_object()) record.conditions = *conditions;
  // A run cut short may have measured nothing yet; any other run's figure is
  // a rate it measured. A record that says otherwise was not written by a run.
  const bool figure_holds = record.complete == false
                                ? std::isfinite(*figure) && *figure >= 0 && *figure <= largest_figure(*unit)
                                : measurable(*figure, *unit);
  if (!figure_holds || !absent_or_measurable(record.best, *unit) || !absent_or_measurable(record.median, *unit) ||
      !absent_or_measurable(record.mean, *unit) || (record.spread && !(*record.spread >= 0 && *record.spread <= 1)))
    return std::nullopt;
  const auto per_processor = json.find("per_processor");
  if (per_processor != json.end() && !parse_per_processor(*per_processor, *unit, record.per_processor))
    return std::nullopt;
  record.machine.processor = visible(*processor);
  record.machine.host = visible(text_field(*machine, "host").value_or(""));
  record.machine.processors = static_cast<int>(std::clamp(number_field(*machine, "processors").value_or(0), 0.0, 1e6));
  record.machine.memory_bytes = static_cast<uint64_t>(std::clamp(number_field(*machine, "memory_bytes").value_or(0), 0.0, 1e18));
  record.machine.kernel = visible(text_field(*machine, "kernel").value_or(""));
  record.machine.id = visible(text_field(*machine, "id").value_or(""));
  record.json = std::move(json);
  return record;
}

std::string key_without_id(const Machine& machine) {
  return machine.host + "|" + machine.processor + "|" + std::to_string(machine.processors);
}

std::string field_text(const Json& measured, const char* key) {
  const auto found = measured.find(key);
  return found == measured.end() ? "" : found->dump();
}

}  // namespace

History read_history(std::istream& in) {
  History history;
  for (std::string line; std::getline(in, line);) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (std::optional<Record> record = parse_record(line)) {
      history.records.push_back(std::move(*record));
    } else {
      ++history.corrupt_lines;
    }
  }
  // One file is one machine's history: its records from before the machine
  // id was recorded belong with the later ones, when only one machine of
  // theirs has an id.
  std::map<std::string, std::string> id_of;  // by the key without the id; "\n" where two ids share it
  for (const Record& record : history.records) {
    if (record.machine.id.empty()) continue;
    const auto [found, added] = id_of.emplace(key_without_id(record.machine), record.machine.id);
    if (!added && found->second != record.machine.id) found->second = "\n";
  }
  for (Record& record : history.records) {
    if (!record.machine.id.empty()) continue;
    const auto found = id_of.find(key_without_id(record.machine));
    if (found != id_of.end() && found->second != "\n") record.machine.id = found->second;
  }
  return history;
}

bool read_history_file(const std::string& path, History& history, std::string& error) {
  history = History();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return true;
  std::string text;
  char buffer[65536];
  ssize_t got = fd < 0 ? -1 : 0;
  while (fd >= 0 && (got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  const int read_error = errno;
  if (fd >= 0) close(fd);
  if (got < 0) {
    error = "cannot read " + path + ": " + std::strerror(read_error);
    return false;
  }
  std::istringstream in(text);
  history = read_history(in);
  return true;
}

std::string kind_of(const Record& record) {
  return record.program + "|" + record.unit + "|" + field_text(record.measured, "figure") + "|" +
         field_text(record.measured, "threads") + "|" + field_text(record.measured, "digits") + "|" +
         field_text(record.measured, "per_core");
}

std::string machine_of(const Record& record) {
  if (!record.machine.id.empty()) return "id " + record.machine.id;
  return key_without_id(record.machine);
}

std::vector<const Record*> by_time(const History& history) {
  std::vector<const Record*> ordered;
  for (const Record& record : history.records) ordered.push_back(&record);
  std::stable_sort(ordered.begin(), ordered.end(), [](const Record* a, const Record* b) { return a->time < b->time; });
  return ordered;
}
