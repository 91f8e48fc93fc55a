/*
 * Writes the history as CSV text, one row per run in by_time order, or one row per processor for a
 * per-core run that has entries. Each row is assembled from run_cells (who and what ran), the
 * figure and unit, and tail_cells (spread, interval, samples, flags, completion, conditions) with
 * energy_cells appended. Per-core rows end with the processor and its state; plain rows end with
 * two empty cells, so every row has the header's 22 columns. Text goes through text_cell and
 * numbers through number_cell.
 */
#include "results/history/csv_table.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "results/history/energy_text.h"
#include "results/history/figure_interval.h"
#include "results/history/record_text.h"

namespace {

// The column order here must match the order in which run_cells, tail_cells, energy_cells and
// csv_table append their cells.
constexpr const char* header =
    "time,host,machine_id,processor_model,processors,program,version,setting,figure,unit,spread,interval,samples,flags,"
    "complete,conditions_recorded,package_joules,mean_watts,work_per_joule,energy_note,per_core_processor,per_core_state";

std::string text_cell(const std::string& text) {
  std::string cell = text;
  // The apostrophe goes in before quoting is decided, so "-5,x" becomes "'-5,x" and then, because
  // of its comma, the whole cell is quoted.
  if (!cell.empty() && (cell[0] == '=' || cell[0] == '+' || cell[0] == '-' || cell[0] == '@' || cell[0] == '\t' ||
                        cell[0] == '\r'))
    cell.insert(0, "'");
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  // A quote inside a cell is doubled: a"b, which is quoted because it contains a quote, is written
  // as "a""b".
  for (const char c : cell) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string number_cell(std::optional<double> value) {
  // An absent, NaN or infinite value gives an empty cell.
  if (!value || !std::isfinite(*value)) return "";
  char text[40];
  // Ten significant digits: 1234.5 stays 1234.5, and 0.000000000012 becomes 1.2e-11.
  std::snprintf(text, sizeof text, "%.10g", *value);
  return text;
}

std::string run_cells(const Record& record) {
  const Machine& m = record.machine;
  // A processor count of zero or less leaves its cell empty.
  return iso8601_utc(record.time) + "," + text_cell(m.host) + "," + text_cell(m.id) + "," + text_cell(m.processor) +
         "," + (m.processors > 0 ? std::to_string(m.processors) : "") + "," + text_cell(record.program) + "," +
         text_cell(record.version) + "," + text_cell(settings_text(record));
}

// The packages' joules and mean watts of the timed work, the figure per joule
// (for a pi run, digits per joule), and what the views say of the energy.
std::string energy_cells(const Record& record) {
  const RunEnergy* energy = readable_energy(record);
  return number_cell(energy != nullptr ? std::optional<double>(energy->package_joules()) : std::nullopt) + "," +
         number_cell(energy != nullptr ? energy->mean_watts() : std::nullopt) + "," +
         number_cell(figure_per_joule(record)) + "," + text_cell(energy_text(record));
}

std::string tail_cells(const Record& record, const std::string& spread, const std::string& interval,
                       const std::string& samples) {
  std::string flags;
  // Only flags that shown_in_notes accepts are listed, joined by "; ", so the cell is empty when
  // none are.
  for (const RecordFlag& flag : record.flags)
    if (shown_in_notes(flag)) flags += (flags.empty() ? "" : "; ") + flag.name;
  return spread + "," + text_cell(interval) + "," + samples + "," + text_cell(flags) +
         "," + (unfinished(record) ? "false" : "true") + "," + (record.conditions ? "true" : "false") + "," +
         energy_cells(record);
}

}  // namespace

std::string csv_table(const History& history) {
  std::string out = std::string(header) + "\r\n";
  for (const Record* record : by_time(history)) {
    // No spread is written for a single-sample run or for one without a recorded spread.
    const std::string spread = single_sample(*record) || !record->spread ? "" : number_cell(record->spread->spread);
    // A per-core record without processor entries falls through to the single plain row below.
    if (per_core(*record) && !record->per_processor.empty()) {
      // Each processor's spread needs two or more of its own samples, and its sample count is the
      // size of the entry's own samples.
      for (const ProcessorEntry& entry : record->per_processor)
        out += run_cells(*record) + "," + number_cell(entry.figure) + "," + text_cell(record->unit) + "," +
               tail_cells(*record, number_cell(entry.samples.size() >= 2 ? entry.spread : std::nullopt),
                          processor_interval_text(entry), std::to_string(entry.samples.size())) +
               "," +
               std::to_string(entry.processor) + "," + text_cell(entry.state) + "\r\n";
      continue;
    }
    // The two trailing empty cells stand for per_core_processor and per_core_state; the samples
    // cell is empty for a record that kept none.
    out += run_cells(*record) + "," + number_cell(record->figure) + "," + text_cell(record->unit) + "," +
           tail_cells(*record, spread, figure_interval_text(*record), record->samples ? std::to_string(record->samples->size()) : "") + ",,\r\n";
  }
  return out;
}
