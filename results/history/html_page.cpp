/*
 * Builds a single HTML page, with its stylesheet inline and every chart embedded as SVG drawn at
 * page_style. The page opens with a count of runs and machines. When there is a baseline and more
 * than one machine, a list of each machine's ratio to it follows. Next comes one section per kind
 * of figure, with its bar charts and table. Last is one section per machine: its conditions,
 * traces, time panels and per-core tables. The plot is planned once for the whole history and then
 * narrowed to each machine with machine_plot. Text taken from records goes through visible and
 * then escaped.
 */
#include "results/history/html_page.h"

#include <cstdio>
#include <map>
#include <optional>

#include "results/chart/chart_svg.h"
#include "results/conditions/condition_flags.h"
#include "results/history/history_plot.h"
#include "results/history/history_table.h"
#include "results/history/machine_ratios.h"
#include "results/history/machines_table.h"
#include "results/history/per_core_table.h"
#include "results/history/record_text.h"
#include "results/history/trace_chart.h"
#include "results/record/visible_text.h"

namespace {

// Tables wrap their cells anywhere instead of growing past the screen, and on
// a phone each row becomes a short list of its cells; what a reader prints
// keeps each machine, table and chart on one page.
const char* const style = R"(
body { font-family: sans-serif; color: #1a1a1a; margin: 0 auto; padding: 0.75rem; max-width: 64rem; }
h1 { font-size: 1.5rem; } h2 { font-size: 1.25rem; margin-top: 2rem; } h3 { font-size: 1rem; }
@page { size: A4; margin: 12mm; }
section, figure, table, dl { break-inside: avoid; page-break-inside: avoid; }
h2, h3 { break-after: avoid; page-break-after: avoid; overflow-wrap: anywhere; }
table { border-collapse: collapse; width: 100%; table-layout: fixed; font-size: 0.8rem; }
th, td { text-align: left; vertical-align: top; padding: 0.2rem 0.3rem; border-bottom: 1px solid #ddd;
  overflow-wrap: anywhere; word-break: break-word; }
td.number { text-align: right; white-space: nowrap; }
figure { margin: 0.5rem 0 1.5rem; }
figure > svg { display: block; width: 100%; max-width: 36rem; height: auto; }
figcaption { font-weight: bold; font-size: 0.9rem; overflow-wrap: anywhere; }
ul.legend { list-style: none; padding: 0; margin: 0.25rem 0; font-size: 0.8rem; }
ul.legend li { overflow-wrap: anywhere; }
ul.legend svg { vertical-align: middle; margin-right: 0.3rem; width: 1.1rem; height: 1.1rem; }
dl { display: grid; grid-template-columns: minmax(0, 12rem) minmax(0, 1fr); gap: 0.1rem 0.75rem; font-size: 0.8rem; }
dt { color: #555; overflow-wrap: anywhere; } dd { margin: 0; overflow-wrap: anywhere; }
p, li { overflow-wrap: anywhere; }
@media (max-width: 40rem) {
  thead { display: none; }
  table, tbody, tr, td { display: block; width: auto; }
  tr { border-bottom: 1px solid #bbb; padding: 0.25rem 0; }
  td, td.number { border: none; text-align: left; white-space: normal; padding: 0.05rem 0.3rem; }
  td::before { content: attr(data-label) ": "; color: #555; }
}
)";

// visible runs first, so the escaping applies to whatever visible returns.
std::string text(const std::string& record_text) { return escaped(visible(record_text)); }

std::string table_html(const Table& table) {
  std::string out = "<table><thead><tr>";
  for (const Column& column : table.columns) out += "<th>" + escaped(column.title) + "</th>";
  out += "</tr></thead><tbody>";
  for (const std::vector<std::string>& row : table.rows) {
    out += "<tr>";
    // Cells beyond the column count are dropped, and a short row just gets fewer cells.
    for (size_t c = 0; c < row.size() && c < table.columns.size(); ++c)
      out += std::string("<td") + (table.columns[c].align == Align::right ? " class=\"number\"" : "") +
             " data-label=\"" + escaped(table.columns[c].title) + "\">" + escaped(row[c]) + "</td>";
    out += "</tr>";
  }
  return out + "</tbody></table>";
}

std::string listed(const std::optional<std::vector<std::string>>& values) {
  // An absent list reads "not available", while a present but empty list gives "".
  if (!values) return "not available";
  std::string out;
  for (const std::string& value : *values) out += (out.empty() ? "" : ", ") + value;
  return out;
}

std::string known(const std::optional<std::string>& value) { return value.value_or("not available"); }

std::string number_text(double value, const char* format) {
  char out[48];
  // Output longer than the 47 characters that fit before the terminator is cut short by snprintf.
  std::snprintf(out, sizeof out, format, value);
  return out;
}

std::string definitions(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string out = "<dl>";
  // Labels are only escaped, but values also pass through visible, since they come from records.
  for (const auto& [label, value] : items) out += "<dt>" + escaped(label) + "</dt><dd>" + text(value) + "</dd>";
  return out + "</dl>";
}

// Busy is judged by the share of the measuring processors' time; a share of
// one processor alone would read the same beside one thread and beside eight.
std::string others_load_text(const RunConditions& c) {
  // A missing count, or a wall time that is zero, negative or NaN, gives "not available"; the !(x
  // > 0) form catches NaN too.
  if (!c.others_cpu_seconds || !(c.wall_seconds > 0)) return "not available";
  const double others = *c.others_cpu_seconds;
  // For example, 3.0 s of others' time over 10 s of wall time reads "0.30 of a processor, 3.000 s
  // of processor time".
  const std::string of_one = number_text(others / c.wall_seconds, "%.2f") + " of a processor, " +
                             number_text(others, "%.3f") + " s of processor time";
  const std::optional<double> share = others_share(c);
  if (!share) return of_one;
  // A share of 0.125 reads "12.5% of the measuring processors' time (" followed by the
  // per-processor text and ")".
  return number_text(100 * *share, "%.1f") + "% of the measuring processors' time (" + of_one + ")";
}

// What the machine is set up as, then what belongs to its latest run alone:
// its time, its wall time, the others' load, what the sampler saw and cost.
std::string conditions_html(const Record& record) {
  // Records without conditions get a single sentence instead of the two definition lists.
  if (!record.conditions) return "<p>Conditions not recorded (an older version).</p>";
  const RecordConditions& recorded = *record.conditions;
  const RunConditions& c = recorded.run;
  const StartConditions& s = c.start;
  std::string out = definitions({
      {"Governor", listed(s.governors)},
      {"Energy preference", listed(s.energy_preferences)},
      {"SMT", s.smt ? (*s.smt ? "on" : "off") : "not available"},
      {"Power", known(s.power)},
      {"Virtual machine", s.virtual_machine ? "yes (the host's load is unseen)" : "no"},
      {"System", known(s.dmi_product)},
      {"Microcode", known(s.microcode)},
      {"Core types", listed(s.core_types)},
      {"Compiler", recorded.compiler.empty() ? "not available" : recorded.compiler},
  });
  // The machine's settings above come from this same latest record.
  out += "<p>Its latest run, " + escaped(record.program) + " at " + escaped(minute_text(record.time)) + ":</p>";
  out += definitions({
      {"Code", known(recorded.code_path)},
      {"Wall time", number_text(c.wall_seconds, "%.1f") + " s"},
      {"Frequency", c.frequency_mhz ? number_text(c.frequency_mhz->min, "%.0f") + " to " +
                                          number_text(c.frequency_mhz->max, "%.0f") + " MHz"
                                    : "not available"},
      {"Hottest", c.hottest_max_c ? number_text(*c.hottest_max_c, "%.0f") + " °C" : "not available"},
      {"Throttled", c.throttle_gained ? std::to_string(*c.throttle_gained) + " times" : "not available"},
      {"Others' load", others_load_text(c)},
      {"Sampler cost", c.wall_seconds > 0
                           ? number_text(100 * c.sampler.cpu_seconds / c.wall_seconds, "%.2f") + "% of a processor"
                           : "not available"},
  });
  return out;
}

std::string legend_html(const HistoryPlot& plot, const PlotPanel& panel) {
  std::vector<size_t> styles;
  // Only the styles of this panel's series go to legend_entries, so each legend lists this panel's
  // series and then the marks.
  for (const PlotSeries& series : panel.series) styles.push_back(series.style);
  std::string out = "<ul class=\"legend\">";
  for (const LegendEntry& entry : legend_entries(plot, styles))
    out += "<li>" + svg_chart(entry.key) + escaped(entry.text) + "</li>";
  return out + "</ul>";
}

// The course of the machine's latest run of each kind, where its record kept one.
std::string traces_html(const History& history, const std::string& machine) {
  std::map<std::string, const Record*> latest;
  // Records arrive in by_time order, so each later run of a kind overwrites the earlier one, and
  // the map ends up holding one record per kind, ordered by kind.
  for (const Record* record : by_time(history))
    if (machine_of(*record) == machine && record->conditions && !record->conditions->run.trace.empty())
      latest[kind_of(*record)] = record;
  std::string out;
  for (const auto& [kind, record] : latest) {
    const Chart chart = trace_chart(record->conditions->run.trace, page_style);
    // A chart with no width has nothing to draw, so that kind gets no figure.
    if (chart.width <= 0) continue;
    out += "<figure class=\"trace\"><figcaption>" + text(settings_text(*record)) + " at " +
           escaped(minute_text(record->time)) + " (" + escaped(figure_text(*record)) + "), its course</figcaption>" +
           svg_chart(chart) + "</figure>\n";
  }
  return out;
}

}  // namespace

std::string html_page(const History& history, const MachineComparison& against) {
  const std::vector<MachineLine> machines = machine_lines(history);
  const std::map<std::string, std::string> names = machine_names(history);
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                    "<title>Quorvist results</title>\n<style>" +
                    std::string(style) + "</style>\n</head>\n<body>\n<h1>Quorvist results</h1>\n";
  // The words switch between singular and plural, so 1 run on 1 machine reads "1 run on 1
  // machine".
  out += "<p>" + std::to_string(history.records.size()) + (history.records.size() == 1 ? " run on " : " runs on ") +
         std::to_string(machines.size()) + (machines.size() == 1 ? " machine" : " machines") +
         ". Times are UTC. A change is against the same machine's latest earlier run of the same kind "
         "under the same conditions.</p>\n";

  // A baseline is only worth showing beside at least one other machine.
  if (!against.baseline.empty() && machines.size() > 1) {
    out += "<h2>Machines against the baseline</h2>\n<p>" + escaped(baseline_text(history, against)) + "</p>\n<ul>";
    // Every machine in `against.overall` must have a name in `names`, because at() throws on a
    // missing key.
    for (const OverallRatio& line : against.overall)
      out += "<li><strong>" + escaped(names.at(line.machine)) + "</strong>: " + escaped(overall_text(line)) +
             (line.older_records ? "; some of its runs are of an older version, without conditions" : "") + "</li>";
    out += "</ul>\n";
  }

  out += "<h2>Figures</h2>\n";
  const std::vector<KindTable> tables = kind_tables(history);
  std::vector<Mark> shown;
  // The marks of all kind tables are gathered so that a single paragraph explains them for the
  // whole section.
  for (const KindTable& table : tables) shown.insert(shown.end(), table.marks.begin(), table.marks.end());
  const std::string notes = mark_notes(shown);
  if (!notes.empty()) out += "<p>" + escaped(notes) + "</p>\n";
  for (const KindTable& table : tables) {
    out += "<section class=\"figures\"><h3>" + escaped(table.heading) + "</h3>";
    // Each kind's bar charts come from the figures whose kind matches the table, and they are
    // drawn above that table.
    for (const FigureMachines& figure : against.figures)
      if (figure.kind == table.kind) out += "<figure>" + svg_chart(machine_bars_chart(figure, names, page_style)) + "</figure>";
    out += table_html(table.table) + "</section>\n";
  }

  // Planned once here; machine_plot later narrows it to each machine, so each panel's values span
  // that machine's own points.
  const HistoryPlot plot = plan_history_plot(history);
  const std::vector<PerCoreTable> cores = per_core_runs(history);
  out += "<h2>Machines</h2>\n";
  for (const MachineLine& machine : machines) {
    out += "<section class=\"machine\"><h3>" + escaped(machine.name) + "</h3><p>" + escaped(machine.description) +
           "</p>" + conditions_html(*machine.latest) + "</section>\n";
    out += traces_html(history, machine.key);
    const HistoryPlot own = machine_plot(plot, machine.key);
    for (const PlotPanel& panel : own.panels)
      out += "<figure><figcaption>" + escaped(panel.title) + ", over time</figcaption>" +
             svg_chart(panel_chart(own, panel, page_style)) + legend_html(own, panel) + "</figure>\n";
    // Each per-core table belonging to this machine gets its own section, and every core panel of
    // `own` is drawn inside it.
    for (const PerCoreTable& table : cores) {
      if (machine_of(*table.run) != machine.key) continue;
      out += "<section class=\"per-core\"><h3>" + escaped(table.heading) + "</h3>" + table_html(table.table);
      if (!table.extremes.empty()) out += "<p>" + escaped(table.extremes) + "</p>";
      for (const CoreBarPanel& panel : own.core_panels)
        out += "<figure>" + svg_chart(core_bar_chart(panel, page_style)) + "</figure>";
      out += "</section>\n";
    }
  }
  return out + "</body>\n</html>\n";
}
