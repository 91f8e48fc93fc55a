/*
 * Turns per-processor factorization figures into report text: one line per processor, the highest
 * and lowest over all and per core type, and the single result line. The anonymous helpers scan
 * the figures for measured entries of one core type and keep pointers to the extremes, which the
 * public functions then format. An Extremes points into the vector it was built from, so it must
 * not outlive that vector.
 */
#include "companions/factorize/per_core_lines.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "companions/factorize/factor_lines.h"
#include "suite/grouping.h"
#include "suite/processors.h"

namespace {

// Rounds to the nearest whole rate before grouping, so 11,899.6 prints as 11,900.
std::string rate_text(double rate) { return grouped(static_cast<uint64_t>(std::llround(rate))); }

// One decimal place: a fraction of 0.036 prints as "3.6%".
std::string percent(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", 100 * fraction);
  return text;
}

// Both stay null when no figure matched, which is how callers tell that nothing was measured.
struct Extremes {
  const ProcessorFigure* highest = nullptr;
  const ProcessorFigure* lowest = nullptr;
};

// Over the measured processors whose core type is `type`, or over all for "*".
Extremes extremes(const std::vector<ProcessorFigure>& figures, const std::string& type) {
  Extremes found;
  for (const ProcessorFigure& f : figures) {
    // Processors without a figure never count, whatever their state.
    if (!f.figure || (type != "*" && f.slot.core_type != type)) continue;
    // Strict comparisons keep the earlier processor on a tie, so equal figures report the
    // lowest-numbered one.
    if (found.highest == nullptr || *f.figure > *found.highest->figure) found.highest = &f;
    if (found.lowest == nullptr || *f.figure < *found.lowest->figure) found.lowest = &f;
  }
  return found;
}

std::string extremes_text(const Extremes& e) {
  // Needs both pointers set. For example, 11,900 against 12,345 gives 1 - 0.964 = 0.036, printed
  // "3.6% below".
  const double below = 1 - *e.lowest->figure / *e.highest->figure;
  return "highest: processor " + std::to_string(e.highest->slot.processor) + ", " + rate_text(*e.highest->figure) +
         " FPS; lowest: processor " + std::to_string(e.lowest->slot.processor) + ", " +
         rate_text(*e.lowest->figure) + " FPS (" + percent(below) + " below)";
}

}  // namespace

std::vector<std::string> per_core_lines(const std::vector<ProcessorFigure>& figures) {
  std::vector<std::string> lines;
  for (const ProcessorFigure& f : figures) {
    std::string line = "processor " + std::to_string(f.slot.processor);
    // Siblings are left out when the kernel gave no list.
    if (!f.slot.siblings.empty()) line += "  core " + processor_list_text(f.slot.siblings);
    if (!f.slot.core_type.empty()) line += "  " + core_type_text(f.slot.core_type);
    // The state is checked first, then pinning, then the figure. A pinned, measurable processor
    // with no figure gets only its header and no "not measured" text.
    if (f.slot.state != ProcessorSlot::State::measurable) {
      line += "  " + unmeasured_reason(f.slot.state) + ": not measured";
    } else if (!f.pinned) {
      line += "  could not be pinned: not measured";
    } else if (f.figure) {
      line += "  " + rate_text(*f.figure) + " FPS  " + f.interval;
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> extremes_lines(const std::vector<ProcessorFigure>& figures) {
  std::vector<std::string> lines;
  const Extremes all = extremes(figures, "*");
  // Returning early here means extremes_text is only ever called with both pointers set.
  if (all.highest == nullptr) return lines;
  lines.push_back(extremes_text(all));
  // Used as an ordered set of the core types that have a figure. It iterates "atom" before "core",
  // so E-core lines come before P-core lines.
  std::map<std::string, bool> types;
  for (const ProcessorFigure& f : figures)
    if (f.figure && !f.slot.core_type.empty()) types[f.slot.core_type] = true;
  // Only when there is more than one type, as on a hybrid part; processors with no type appear
  // only in the overall line.
  if (types.size() > 1)
    for (const auto& [type, present] : types)
      lines.push_back(core_type_text(type) + "s, " + extremes_text(extremes(figures, type)));
  return lines;
}

std::string per_core_result_line(const std::vector<ProcessorFigure>& figures) {
  const Extremes all = extremes(figures, "*");
  // Same test as in extremes_lines: no figure anywhere means the failure line.
  if (all.highest == nullptr) return factorization_failure_line("no processor could be measured");
  return "Factorizations per second, one processor at a time: lowest " + rate_text(*all.lowest->figure) + " (cpu" +
         std::to_string(all.lowest->slot.processor) + "), highest " + rate_text(*all.highest->figure) + " (cpu" +
         std::to_string(all.highest->slot.processor) + ")";
}
