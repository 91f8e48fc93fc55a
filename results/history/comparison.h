#pragma once
#include <optional>
#include <string>
#include <vector>

#include "results/history/history.h"

// Which earlier run a run is set beside, and what the history may say about
// the difference. Runs are compared like with like: the same machine and kind
// (kind_of), the same conditions where both records know them, and neither
// disturbed (busy, on battery, throttled, hot).

// A flag that tells more about what else went on than about the machine.
bool disturbed(const Record& record);

// What sets the two runs' conditions apart, each in words: "kernel 6.1.0-18 →
// 6.6.0-9", "microcode 0xa20120e → 0xa201210", "governor powersave →
// performance", or that one of them was recorded without conditions. Beyond
// that, only what both records know counts; empty when nothing differs.
std::vector<std::string> differences(const Record& earlier, const Record& now);

// Whether a change lies beyond the noise of both runs: the 95% interval of
// the ratio of their medians (figure_interval.h) excludes 1 and the medians
// differ by 1% or more. `comparable` holds the medians of the earlier runs
// of the same kind on the same machine under the same conditions; two or
// more widen the interval to the spread between runs. A run without an
// interval (fewer than six samples, or samples worth fewer) leaves nothing
// to say.
enum class Noise { within, beyond, unknown };
Noise noise_between(const Record& before, const Record& now, const std::vector<double>& comparable = {});

// What a view says of a run beside the earlier one: beyond both runs' noise
// faster or slower, within it, or why nothing can be said.
enum class Mark { first, faster, slower, within_noise, no_interval, not_compared, unfinished };

struct Comparison {
  const Record* before = nullptr;  // the run this one is set beside, when one allows it
  const Record* latest = nullptr;  // the latest earlier run of its kind, which the notes speak of
  Mark mark = Mark::first;
  std::optional<double> change;    // (this figure - before's) / before's, where set beside one
  std::vector<std::string> notes;  // why it is not compared: what differs, or the earlier run's flags
  // Of a run faster or slower than `before`: what else moved, in numbers (run_causes.h).
  std::vector<std::string> causes;
};

// One comparison for each record of `ordered` (by_time's order).
std::vector<Comparison> compare_runs(const std::vector<const Record*>& ordered);

// "+19.1%" or "-2.6%"; "" where the run was set beside none.
std::string percent_text(const Comparison& comparison);

// As the text tables show it: "first", "+19.1% faster", "-2.6% ~", "+79.8% ?",
// "not compared", or "" for a run that did not finish.
std::string comparison_text(const Comparison& comparison);

// What a mark means, for the legend under a view that shows it; marks that
// share a meaning share the note, and "first" and an unfinished run need none.
std::string mark_note(Mark mark);

// The notes of the marks shown, each once, in a fixed order, a line each.
std::string mark_notes(const std::vector<Mark>& shown);
