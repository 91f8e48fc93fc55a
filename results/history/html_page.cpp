#include "results/history/html_page.h"

#include <cstdio>

#include "results/history/history_plot.h"
#include "results/history/history_table.h"
#include "results/history/machines_table.h"
#include "results/history/per_core_table.h"
#include "results/history/svg_chart.h"
#include "results/record/visible_text.h"
#include "suite/whole_file.h"

namespace {

// Tables wrap their cells anywhere instead of growing past the screen, and on
// a phone each row becomes a short list of its cells; what a reader prints
// keeps each machine, table and chart on one page.
const char* const style = R"(
body { font-family: sans-serif; color: #1a1a1a; margin: 0 auto; padding: 0.75rem; max-width: 64rem; }
h1 { font-size: 1.5rem; } h2 { font-size: 1.25rem; margin-top: 2rem; } h3 { font-size: 1rem; }
section, figure, table, dl { break-inside: avoid; page-break-inside: avoid; }
h2, h3 { break-after: avoid; page-break-after: avoid; overflow-wrap: anywhere; }
table { border-collapse: collapse; width: 100%; table-layout: fixed; font-size: 0.8rem; }
th, td { text-align: left; vertical-align: top; padding: 0.2rem 0.3rem; border-bottom: 1px solid #ddd;
  overflow-wrap: anywhere; word-break: break-word; }
td.number { text-align: right; white-space: nowrap; }
figure { margin: 0.5rem 0 1.5rem; }
figure > svg { display: block; width: 100%; height: auto; }
ul.legend { list-style: none; padding: 0; margin: 0.25rem 0; font-size: 0.8rem; }
ul.legend li { overflow-wrap: anywhere; }
ul.legend svg { vertical-align: middle; margin-right: 0.3rem; }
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

std::string text(const std::string& record_text) { return escaped(visible(record_text)); }

std::string table_html(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& numbers) {
  std::string out = "<table><thead><tr>";
  for (const std::string& name : rows.front()) out += "<th>" + escaped(name) + "</th>";
  out += "</tr></thead><tbody>";
  for (size_t r = 1; r < rows.size(); ++r) {
    out += "<tr>";
    for (size_t c = 0; c < rows[r].size(); ++c)
      out += std::string("<td") + (c < numbers.size() && numbers[c] ? " class=\"number\"" : "") + " data-label=\"" +
             escaped(c < rows.front().size() ? rows.front()[c] : "") + "\">" + escaped(rows[r][c]) + "</td>";
    out += "</tr>";
  }
  return out + "</tbody></table>";
}

std::string listed(const std::optional<std::vector<std::string>>& values) {
  if (!values) return "not available";
  std::string out;
  for (const std::string& value : *values) out += (out.empty() ? "" : ", ") + value;
  return out;
}

std::string known(const std::optional<std::string>& value) { return value.value_or("not available"); }

std::string number_text(double value, const char* format) {
  char out[48];
  std::snprintf(out, sizeof out, format, value);
  return out;
}

std::string conditions_html(const Record& record) {
  if (!record.conditions) return "<p>Conditions unknown: the record predates them.</p>";
  const RecordConditions& recorded = *record.conditions;
  const RunConditions& c = recorded.run;
  const StartConditions& s = c.start;
  std::vector<std::pair<std::string, std::string>> items = {
      {"Governor", listed(s.governors)},
      {"Energy preference", listed(s.energy_preferences)},
      {"SMT", s.smt ? (*s.smt ? "on" : "off") : "not available"},
      {"Power", known(s.power)},
      {"Virtual machine", s.virtual_machine ? "yes (the host's load is unseen)" : "no"},
      {"System", known(s.dmi_product)},
      {"Microcode", known(s.microcode)},
      {"Core types", listed(s.core_types)},
      {"Compiler", recorded.compiler.empty() ? "not available" : recorded.compiler},
      {"Code", known(recorded.code_path)},
      {"Frequency", c.frequency_mhz ? number_text(c.frequency_mhz->min, "%.0f") + " to " +
                                          number_text(c.frequency_mhz->max, "%.0f") + " MHz"
                                    : "not available"},
      {"Hottest", c.hottest_max_c ? number_text(*c.hottest_max_c, "%.0f") + " °C" : "not available"},
      {"Throttled", c.throttle_gained ? std::to_string(*c.throttle_gained) + " times" : "not available"},
      {"Others' CPU", c.others_cpu_seconds ? number_text(*c.others_cpu_seconds, "%.3f") + " s" : "not available"},
  };
  std::string out = "<dl>";
  for (const auto& [label, value] : items) out += "<dt>" + escaped(label) + "</dt><dd>" + text(value) + "</dd>";
  return out + "</dl>";
}

std::string legend_html(const HistoryPlot& plot, const PlotPanel& panel) {
  std::string out = "<ul class=\"legend\">";
  for (const PlotSeries& series : panel.series)
    out += "<li>" + svg_marker(series.style) + escaped(plot.legend[series.style]) + "</li>";
  return out + "</ul>";
}

}  // namespace

std::string html_page(const History& history) {
  const std::vector<MachineLine> machines = machine_lines(history);
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                    "<title>Quorvist results</title>\n<style>" +
                    std::string(style) + "</style>\n</head>\n<body>\n<h1>Quorvist results</h1>\n";
  out += "<p>" + std::to_string(history.records.size()) + (history.records.size() == 1 ? " run on " : " runs on ") +
         std::to_string(machines.size()) + (machines.size() == 1 ? " machine" : " machines") +
         ". Times are UTC. A change is against the same machine's latest earlier run of the same kind "
         "under the same conditions.</p>\n";

  out += "<h2>Machines</h2>\n";
  for (const MachineLine& machine : machines)
    out += "<section class=\"machine\"><h3>" + escaped(machine.name) + "</h3><p>" + escaped(machine.description) +
           "</p>" + conditions_html(*machine.latest) + "</section>\n";

  out += "<h2>Figures</h2>\n";
  const std::vector<KindTable> tables = kind_tables(history);
  std::string changes;
  for (const KindTable& table : tables)
    for (const std::vector<std::string>& row : table.rows) changes += row[4] + "\n";
  const std::string legend = mark_legend(changes);
  if (!legend.empty()) out += "<p>" + escaped(legend.substr(1)) + "</p>\n";
  for (const KindTable& table : tables) {
    out += "<section class=\"figures\"><h3>" + escaped(table.heading) + "</h3>" +
           table_html(table.rows, {false, false, false, true, true, true, false});
    History runs;
    for (const Record* record : table.records) runs.records.push_back(*record);
    const HistoryPlot plot = plan_history_plot(runs);
    for (const PlotPanel& panel : plot.panels)
      out += "<figure>" + svg_panel(plot, panel) + legend_html(plot, panel) + "</figure>";
    out += "</section>\n";
  }

  const std::vector<PerCoreTable> cores = per_core_runs(history);
  if (!cores.empty()) out += "<h2>Each processor alone</h2>\n";
  for (const PerCoreTable& table : cores) {
    out += "<section class=\"per-core\"><h3>" + escaped(table.heading) + "</h3>" +
           table_html(table.rows, {true, false, false, true, true, true});
    if (!table.extremes.empty()) out += "<p>" + escaped(table.extremes) + "</p>";
    History run;
    run.records.push_back(*table.run);
    for (const CoreBarPanel& panel : plan_history_plot(run).core_panels)
      out += "<figure>" + svg_core_bars(panel) + "</figure>";
    out += "</section>\n";
  }
  return out + "</body>\n</html>\n";
}

std::string write_html_page(const History& history, const std::string& file) {
  return write_whole_file(file, html_page(history));
}
