/*
 * Reads a results file into records, one per non-blank line, and gives the keys the views group
 * by: figure_of and kind_of for what a run measured and how, machine_of for where it ran, and
 * by_time for order. read_history also fills in the machine id of records written without one,
 * taken from records of the same host, processor model and count.
 */
#include "results/history/history.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "results/record/record.h"

namespace {

// Joins host, processor model and processor count with "|", as in "host|model|8".
std::string key_without_id(const Machine& machine) {
  return machine.host + "|" + machine.processor + "|" + std::to_string(machine.processors);
}

}  // namespace

History read_history(std::istream& in) {
  History history;
  for (std::string line; std::getline(in, line);) {
    // A line of only spaces, tabs and carriage returns is neither a record nor counted as corrupt.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (std::optional<Record> record = read_record(line)) {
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
    // A second, different id under one key marks the key ambiguous: ids X and X give X to the
    // records without one, while X and Y leave them all empty.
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
  // The history is emptied first, so a failed read returns an empty one.
  history = History();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A missing file is not an error; any other open failure leaves got at -1 and is reported below
  // with open's errno.
  if (fd < 0 && errno == ENOENT) return true;
  std::string text;
  char buffer[65536];
  ssize_t got = fd < 0 ? -1 : 0;
  while (fd >= 0 && (got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  // errno is saved before close, which could change it.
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

std::string figure_of(const Record& record) {
  // The settings' variant index keeps records with different kinds of settings apart, even where
  // their other parts match.
  std::string figure = record.program + "|" + record.unit + "|" + std::to_string(record.settings.index());
  if (const auto* bandwidth = std::get_if<BandwidthSettings>(&record.settings)) figure += "|" + bandwidth->figure;
  if (const auto* pi = std::get_if<PiDigitsSettings>(&record.settings))
    figure += "|" + (pi->digits ? std::to_string(*pi->digits) : "");
  return figure;
}

std::string kind_of(const Record& record) {
  const ThreadSetting threads = thread_setting(record.settings);
  // Two runs of one figure with 4 and 8 threads share figure_of but not kind_of.
  return figure_of(record) + (threads.per_processor ? "|per processor" : "|" + std::to_string(threads.count));
}

std::string machine_of(const Record& record) {
  // The "id " prefix sets an id apart from the host|processor|count form used otherwise.
  if (!record.machine.id.empty()) return "id " + record.machine.id;
  return key_without_id(record.machine);
}

std::vector<const Record*> by_time(const History& history) {
  std::vector<const Record*> ordered;
  for (const Record& record : history.records) ordered.push_back(&record);
  // stable_sort keeps file order within a second; the pointers point into history.records, which
  // must outlive them and stay unchanged.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Record* a, const Record* b) { return a->time < b->time; });
  return ordered;
}
