#include "results/history/comparison.h"

#include <algorithm>
#include <map>

#include "results/history/record_text.h"
#include "results/conditions/condition_flags.h"

namespace {

// A condition as a reader sees it: a list joined with ", ", true and false as
// on and off; "" where the record does not know it.
std::string text_of(const std::optional<std::string>& value) { return value.value_or(""); }

std::string text_of(const std::optional<std::vector<std::string>>& values) {
  std::string joined;
  if (values)
    for (const std::string& value : *values) joined += (joined.empty() ? "" : ", ") + value;
  return joined;
}

std::string text_of(const std::optional<bool>& value) { return value ? (*value ? "on" : "off") : ""; }

struct SampleRange {
  double low = 0, high = 0;
};

std::optional<SampleRange> range_of(const Record& record) {
  if (record.samples) {
    if (record.samples->size() < 2) return std::nullopt;
    const auto [low, high] = std::minmax_element(record.samples->begin(), record.samples->end());
    return SampleRange{*low, *high};
  }
  if (!record.spread) return std::nullopt;
  return SampleRange{record.spread->best * (1 - record.spread->spread), record.spread->best};
}

std::string flag_names(const Record& record) {
  std::string names;
  for (const RecordFlag& flag : record.flags)
    if (disturbs(flag.name))
      names += (names.empty() ? "" : ", ") + flag.name;
  return names;
}

}  // namespace

bool disturbed(const Record& record) { return !flag_names(record).empty(); }

std::vector<std::string> differences(const Record& earlier, const Record& now) {
  std::vector<std::string> found;
  auto compare = [&](const std::string& name, const std::string& before, const std::string& after) {
    if (!before.empty() && !after.empty() && before != after) found.push_back(name + " " + before + " → " + after);
  };
  // Runs recorded before the suite kept conditions compare among themselves only.
  if (earlier.conditions.has_value() != now.conditions.has_value())
    found.push_back(earlier.conditions ? "this run's conditions unknown" : "earlier run's conditions unknown");
  const RecordConditions none;
  const RecordConditions& before = earlier.conditions ? *earlier.conditions : none;
  const RecordConditions& after = now.conditions ? *now.conditions : none;
  const StartConditions& b = before.run.start;
  const StartConditions& a = after.run.start;
  compare("kernel", earlier.machine.kernel, now.machine.kernel);
  compare("microcode", text_of(b.microcode), text_of(a.microcode));
  compare("governor", text_of(b.governors), text_of(a.governors));
  compare("energy preference", text_of(b.energy_preferences), text_of(a.energy_preferences));
  compare("SMT", text_of(b.smt), text_of(a.smt));
  compare("power", text_of(b.power), text_of(a.power));
  compare("core types", text_of(b.core_types), text_of(a.core_types));
  compare("suite", earlier.version, now.version);
  compare("compiler", before.compiler, after.compiler);
  compare("code", text_of(before.code_path), text_of(after.code_path));
  return found;
}

Noise noise_between(const Record& a, const Record& b) {
  const std::optional<SampleRange> ra = range_of(a), rb = range_of(b);
  if (!ra || !rb) return Noise::unknown;
  return ra->low <= rb->high && rb->low <= ra->high ? Noise::within : Noise::beyond;
}

std::vector<Comparison> compare_runs(const std::vector<const Record*>& ordered) {
  std::vector<Comparison> comparisons;
  std::map<std::string, std::vector<const Record*>> earlier_of;  // complete runs by machine and kind
  for (const Record* record : ordered) {
    Comparison comparison;
    std::vector<const Record*>& earlier = earlier_of[machine_of(*record) + "\n" + kind_of(*record)];
    if (!earlier.empty()) comparison.latest = earlier.back();
    if (unfinished(*record)) {
      comparisons.push_back(comparison);
      continue;
    }
    if (earlier.empty()) {
      comparison.change = "first";
    } else if (disturbed(*record)) {
      comparison.change = "not compared";
    } else {
      const auto allowed = std::find_if(earlier.rbegin(), earlier.rend(), [record](const Record* before) {
        return !disturbed(*before) && differences(*before, *record).empty();
      });
      if (allowed != earlier.rend()) {
        comparison.before = *allowed;
        const std::string change = change_text(**allowed, *record);
        switch (noise_between(**allowed, *record)) {
          case Noise::within: comparison.change = change + " ~"; break;
          case Noise::unknown: comparison.change = change + " ?"; break;
          case Noise::beyond:
            comparison.change = change + (record->figure > (*allowed)->figure ? " faster" : " slower");
            break;
        }
      } else {
        comparison.change = "not compared";
        const Record& last = *earlier.back();
        const std::vector<std::string> differ = differences(last, *record);
        std::string what;
        for (const std::string& difference : differ) what += (what.empty() ? "" : "; ") + difference;
        comparison.notes.push_back(differ.empty() ? "earlier run " + flag_names(last) : what);
      }
    }
    earlier.push_back(record);
    comparisons.push_back(comparison);
  }
  return comparisons;
}
