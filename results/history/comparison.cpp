/*
 * Decides, for each run in a history, which earlier run it is set beside and whether the change
 * between them lies beyond noise. compare_runs walks the records in the given order, grouping
 * complete runs by machine and kind. A run is compared only with earlier runs that are not
 * disturbed and whose conditions match, and the latest of those becomes its "before".
 * noise_between judges the ratio of run medians against the interval from log_ratio_half_width,
 * and the text functions turn the marks into a report's labels and notes.
 */
#include "results/history/comparison.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <map>

#include "results/history/figure_interval.h"
#include "results/history/record_text.h"
#include "results/history/run_causes.h"
#include "results/conditions/condition_flags.h"

namespace {

// A condition as a reader sees it: a list joined with ", ", true and false as
// on and off; "" where the record does not know it.
std::string text_of(const std::optional<std::string>& value) { return value.value_or(""); }

// Joined in stored order: [performance, powersave] gives "performance, powersave". An absent list
// and an empty list both give "".
std::string text_of(const std::optional<std::vector<std::string>>& values) {
  std::string joined;
  if (values)
    for (const std::string& value : *values) joined += (joined.empty() ? "" : ", ") + value;
  return joined;
}

std::string text_of(const std::optional<bool>& value) { return value ? (*value ? "on" : "off") : ""; }

// Lists, comma-separated, only the flags that disturbs accepts. A record none of whose flags
// qualify gives "", which is how disturbed tells an undisturbed run.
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
  // A difference is recorded only when both sides are known and unequal, so a condition one record
  // lacks never blocks a comparison; governor powersave then performance adds "governor powersave
  // → performance".
  auto compare = [&](const std::string& name, const std::string& before, const std::string& after) {
    if (!before.empty() && !after.empty() && before != after) found.push_back(name + " " + before + " → " + after);
  };
  // Runs recorded before the suite kept conditions compare among themselves only.
  if (earlier.conditions.has_value() != now.conditions.has_value())
    found.push_back(earlier.conditions ? "this run's conditions unknown" : "earlier run's conditions unknown");
  // Empty conditions take the place of a missing side, so the comparisons below see "" and add
  // nothing for it.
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

Noise noise_between(const Record& before, const Record& now, const std::vector<double>& comparable) {
  const std::optional<double> half_width = log_ratio_half_width(before, now, comparable);
  const double from = run_median(before), to = run_median(now);
  // With no interval, or with a median that is zero, negative or NaN, the noise is unknown; !(x >
  // 0) also catches NaN.
  if (!half_width || !(from > 0) || !(to > 0)) return Noise::unknown;
  const double ratio = to / from;
  // Beyond noise needs both |ln ratio| above the half width and a relative change of at least
  // smallest_change. Medians 100 and 103 give a ratio of 1.03 and ln 0.0296, which passes a half
  // width of 0.02.
  return std::abs(std::log(ratio)) > *half_width && std::abs(ratio - 1) >= smallest_change ? Noise::beyond
                                                                                          : Noise::within;
}

std::vector<Comparison> compare_runs(const std::vector<const Record*>& ordered) {
  std::vector<Comparison> comparisons;
  // Keyed by machine and kind joined with a newline, which ties one list of earlier complete runs,
  // in order, to each key.
  std::map<std::string, std::vector<const Record*>> earlier_of;  // complete runs by machine and kind
  for (const Record* record : ordered) {
    Comparison comparison;
    std::vector<const Record*>& earlier = earlier_of[machine_of(*record) + "\n" + kind_of(*record)];
    // latest is set even for an unfinished run, pointing at the last complete run of the same
    // machine and kind.
    if (!earlier.empty()) comparison.latest = earlier.back();
    // Unfinished runs are reported but never appended to `earlier`, so no later run is compared
    // with them.
    if (unfinished(*record)) {
      comparison.mark = Mark::unfinished;
      comparisons.push_back(comparison);
      continue;
    }
    if (earlier.empty()) {
      comparison.mark = Mark::first;
    } else if (disturbed(*record)) {
      comparison.mark = Mark::not_compared;
    } else {
      // The earlier runs this one may be set beside; the latest is its "before".
      const Record* allowed = nullptr;
      std::vector<double> comparable;
      // Each eligible earlier run adds its median to `comparable`, which noise_between passes on
      // for the interval. Since `earlier` is in order, `allowed` ends as the latest eligible run.
      for (const Record* before : earlier)
        if (!disturbed(*before) && differences(*before, *record).empty()) {
          allowed = before;
          comparable.push_back(run_median(*before));
        }
      if (allowed != nullptr) {
        comparison.before = allowed;
        // change is relative to the before figure: 110 after 100 gives 0.10. A zero before figure
        // leaves change empty, and percent_text then gives "".
        if (allowed->figure != 0) comparison.change = (record->figure - allowed->figure) / allowed->figure;
        switch (noise_between(*allowed, *record, comparable)) {
          case Noise::within: comparison.mark = Mark::within_noise; break;
          case Noise::unknown: comparison.mark = Mark::no_interval; break;
          case Noise::beyond:
            // The direction follows the run medians, not the figures used for change.
            comparison.mark = run_median(*record) > run_median(*allowed) ? Mark::faster : Mark::slower;
            comparison.causes = run_causes(*allowed, *record);
            break;
        }
      } else {
        comparison.mark = Mark::not_compared;
        // With no eligible earlier run, the note explains by the latest earlier run: its
        // differences joined with "; ", or, when there are none, its disturbing flags.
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

std::string percent_text(const Comparison& comparison) {
  if (!comparison.change) return "";
  char text[48];
  // Signed with one decimal: 0.123 gives "+12.3%" and -0.0004 gives "-0.0%", which is shown as
  // "+0.0%" so that a change rounding to zero carries no minus sign.
  std::snprintf(text, sizeof text, "%+.1f%%", 100 * *comparison.change);
  return std::string(text) == "-0.0%" ? "+0.0%" : text;
}

std::string comparison_text(const Comparison& comparison) {
  switch (comparison.mark) {
    case Mark::first: return "first";
    case Mark::faster: return percent_text(comparison) + " faster";
    case Mark::slower: return percent_text(comparison) + " slower";
    // within_noise and no_interval still show the percentage when change is known, followed by ~
    // or ?.
    case Mark::within_noise: return percent_text(comparison) + " ~";
    case Mark::no_interval: return percent_text(comparison) + " ?";
    case Mark::not_compared: return "not compared";
    case Mark::unfinished: return "";
  }
  return "";
}

std::string mark_note(Mark mark) {
  switch (mark) {
    case Mark::within_noise:
      return "~ within the intervals: the 95% interval of the ratio of the two runs' medians includes 1 (widened to "
             "the spread between earlier runs at the same settings), or the medians differ by less than 1%.";
    case Mark::faster:
    case Mark::slower:
      return "faster, slower: the 95% interval of the ratio of the two runs' medians excludes 1 and they differ by "
             "1% or more.";
    case Mark::no_interval:
      return "? no interval: a run of fewer than six samples, or of samples so alike in a row that they are worth "
             "fewer, gives no interval of its median to judge by.";
    case Mark::not_compared:
      return "not compared: the runs' conditions differ (the notes say how) or a run was disturbed.";
    case Mark::first:
    case Mark::unfinished:
      return "";
  }
  return "";
}

// Notes follow the fixed order of this list, not the order of `shown`. Faster and slower share one
// note, and the search in `notes` keeps it from being added twice.
std::string mark_notes(const std::vector<Mark>& shown) {
  std::string notes;
  for (const Mark mark : {Mark::within_noise, Mark::faster, Mark::slower, Mark::no_interval, Mark::not_compared}) {
    const std::string note = mark_note(mark);
    if (std::find(shown.begin(), shown.end(), mark) != shown.end() && notes.find(note) == std::string::npos)
      notes += note + "\n";
  }
  return notes;
}
