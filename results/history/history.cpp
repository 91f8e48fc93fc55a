#include "results/history/history.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>

#include "results/record/record.h"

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
  record.program = *program;
  record.version = text_field(json, "version").value_or("");
  const auto measured = json.find("measured");
  record.measured = measured != json.end() && measured->is_object() ? *measured : Json::object();
  record.figure = *figure;
  record.unit = *unit;
  record.best = number_field(json, "best");
  record.median = number_field(json, "median");
  record.mean = number_field(json, "mean");
  record.spread = number_field(json, "spread");
  record.noisy = truth_field(json, "noisy").value_or(false);
  record.complete = truth_field(record.measured, "complete");
  record.machine.processor = *processor;
  record.machine.host = text_field(*machine, "host").value_or("");
  record.machine.processors = static_cast<int>(number_field(*machine, "processors").value_or(0));
  record.machine.memory_bytes = static_cast<uint64_t>(std::max(0.0, number_field(*machine, "memory_bytes").value_or(0)));
  record.machine.kernel = text_field(*machine, "kernel").value_or("");
  record.json = std::move(json);
  return record;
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
         field_text(record.measured, "threads") + "|" + field_text(record.measured, "digits");
}

std::string machine_of(const Record& record) {
  return record.machine.host + "|" + record.machine.processor + "|" + std::to_string(record.machine.processors);
}

std::vector<const Record*> by_time(const History& history) {
  std::vector<const Record*> ordered;
  for (const Record& record : history.records) ordered.push_back(&record);
  std::stable_sort(ordered.begin(), ordered.end(), [](const Record* a, const Record* b) { return a->time < b->time; });
  return ordered;
}

std::vector<const Record*> previous_of_kind(const std::vector<const Record*>& ordered) {
  std::vector<const Record*> previous;
  std::map<std::string, const Record*> last_of;  // by machine and kind
  for (const Record* record : ordered) {
    const std::string key = machine_of(*record) + "\n" + kind_of(*record);
    const auto found = last_of.find(key);
    previous.push_back(found == last_of.end() ? nullptr : found->second);
    if (record->complete != false) last_of[key] = record;
  }
  return previous;
}

std::optional<bool> within_noise(const Record& a, const Record& b) {
  if (!a.best || !a.spread || !b.best || !b.spread) return std::nullopt;
  const double a_low = *a.best * (1 - *a.spread);
  const double b_low = *b.best * (1 - *b.spread);
  return a_low <= *b.best && b_low <= *a.best;
}
