#include "results/history/history_plot.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "results/history/comparison.h"
#include "results/history/record_text.h"
#include "results/history/per_core_table.h"
#include "suite/grouping.h"
#include "suite/whole_file.h"

namespace {

constexpr int plot_width = 1200;
constexpr double margin = 24;
constexpr double title_height = 44;
constexpr double legend_row = 22;
constexpr double panel_height = 300;
constexpr double panel_title_height = 30;
constexpr double axis_labels = 44;  // below the area, for the time labels
constexpr double left_axis = 96;    // left of the area, for the value labels and the unit
constexpr double point_inset = 16;  // keeps the first and last points off the frame
constexpr double marker_radius = 5;

// Tableau's ten, less grey and olive, which read poorly on white.
constexpr uint32_t palette[] = {0x1f77b4, 0xd62728, 0x2ca02c, 0x9467bd, 0xff7f0e, 0x8c564b, 0xe377c2, 0x17becf};

struct Rgb {
  double r, g, b;
};

Rgb rgb(uint32_t colour) {
  return {((colour >> 16) & 0xff) / 255.0, ((colour >> 8) & 0xff) / 255.0, (colour & 0xff) / 255.0};
}

// Lines and bars in a pale shade and labels in a dark one, so the points' own
// colour appears nowhere else.
Rgb pale(uint32_t colour) {
  const Rgb c = rgb(colour);
  return {0.45 * c.r + 0.55, 0.45 * c.g + 0.55, 0.45 * c.b + 0.55};
}

Rgb dark(uint32_t colour) {
  const Rgb c = rgb(colour);
  return {0.7 * c.r, 0.7 * c.g, 0.7 * c.b};
}

void set(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

std::string panel_title(const Record& record) {
  std::string noun = record.unit;
  if (record.unit == "MB/s") noun = "memory bandwidth";
  if (record.unit == "FPS") noun = "factorizations per second";
  if (record.unit == "DPS") noun = "digits of pi per second";
  const auto* bandwidth = std::get_if<BandwidthSettings>(&record.settings);
  if (bandwidth != nullptr && !bandwidth->copy.empty()) noun = bandwidth->copy + " copy " + noun;
  std::string title = record.program + ": " + noun;
  if (bandwidth != nullptr && !bandwidth->figure.empty()) title += ", " + bandwidth->figure + " of the copies";
  if (per_core(record)) title += ", one processor at a time (mean)";
  const auto* pi = std::get_if<PiDigitsSettings>(&record.settings);
  if (pi != nullptr && pi->digits) title += ", " + grouped(static_cast<long long>(*pi->digits)) + " digits";
  return title;
}

std::string machine_label(const Machine& machine) { return machine.host.empty() ? machine.processor : machine.host; }

// ", 2 threads" where the run asked for a count of threads.
std::string threads_suffix(const Record& record) {
  const ThreadSetting threads = thread_setting(record.settings);
  if (threads.per_processor || threads.count == 1) return "";
  return ", " + std::to_string(threads.count) + " threads";
}

// 1, 2, 2.5 or 5 times a power of ten, near span / 5.
double nice_step(double span) {
  const double rough = span / 5;
  const double power = std::pow(10, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 2.5, 5.0})
    if (factor * power >= rough) return factor * power;
  return 10 * power;
}

std::string value_label(double value, double step) {
  char text[48];
  if (step >= 1) {
    std::snprintf(text, sizeof text, "%.0f", value);
    std::string digits = text;
    const bool negative = digits[0] == '-';
    if (negative) digits.erase(0, 1);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return (negative ? "-" : "") + digits;
  }
  std::snprintf(text, sizeof text, "%.*f", step >= 0.1 ? 1 : 2, value);
  return text;
}

double x_of(const HistoryPlot& plot, const PlotBox& area, std::time_t time) {
  const double inner = area.width - 2 * point_inset;
  if (plot.last <= plot.first) return area.x + area.width / 2;
  return area.x + point_inset +
         inner * static_cast<double>(time - plot.first) / static_cast<double>(plot.last - plot.first);
}

double y_of(const PlotPanel& panel, double value) {
  return panel.area.y + panel.area.height * (panel.high - value) / (panel.high - panel.low);
}

void text_at(cairo_t* cr, double x, double y, const std::string& text, double align = 0) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_move_to(cr, x - align * extents.x_advance, y);
  cairo_show_text(cr, text.c_str());
}

void marker_path(cairo_t* cr, double x, double y, MarkerShape shape) {
  const double r = marker_radius;
  cairo_new_path(cr);
  switch (shape) {
    case MarkerShape::circle:
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      return;
    case MarkerShape::square:
      cairo_rectangle(cr, x - r * 0.9, y - r * 0.9, r * 1.8, r * 1.8);
      return;
    case MarkerShape::triangle:
      cairo_move_to(cr, x, y - r * 1.2);
      cairo_line_to(cr, x + r * 1.1, y + r * 0.8);
      cairo_line_to(cr, x - r * 1.1, y + r * 0.8);
      break;
    case MarkerShape::diamond:
      cairo_move_to(cr, x, y - r * 1.25);
      cairo_line_to(cr, x + r * 1.25, y);
      cairo_line_to(cr, x, y + r * 1.25);
      cairo_line_to(cr, x - r * 1.25, y);
      break;
    case MarkerShape::cross: {
      const double a = r * 0.45, b = r * 1.2;
      const double xs[] = {-a, a, a, b, b, a, a, -a, -a, -b, -b, -a};
      const double ys[] = {-b, -b, -a, -a, a, a, b, b, a, a, -a, -a};
      for (size_t i = 0; i < std::size(xs); ++i) cairo_line_to(cr, x + xs[i], y + ys[i]);
      break;
    }
  }
  cairo_close_path(cr);
}

void marker(cairo_t* cr, double x, double y, bool hollow, Rgb colour, MarkerShape shape = MarkerShape::circle) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  marker_path(cr, x, y, shape);
  if (hollow) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    set(cr, colour);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  } else {
    set(cr, colour);
    cairo_fill(cr);
  }
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
}

// Black appears nowhere else among the points, so a flagged run stands out
// in any machine's colour.
void flag_ring(cairo_t* cr, double x, double y) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, marker_radius + 4, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
}

void draw_legend(cairo_t* cr, const HistoryPlot& plot, double top) {
  cairo_set_font_size(cr, 13);
  for (size_t i = 0; i < plot.legend.size(); ++i) {
    const double y = top + legend_row * static_cast<double>(i) + legend_row / 2;
    marker(cr, margin + 8, y, false, rgb(series_colour(i)), series_marker(i));
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text_at(cr, margin + 22, y + 4.5, plot.legend[i]);
  }
  const double y = top + legend_row * static_cast<double>(plot.legend.size()) + legend_row / 2;
  const Rgb grey{0.45, 0.45, 0.45};
  marker(cr, margin + 8, y, true, grey);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  text_at(cr, margin + 22, y + 4.5, "noisy run (spread above 10%)");
  set(cr, pale(0x737373));
  cairo_set_line_width(cr, 3);
  cairo_move_to(cr, margin + 258, y - 8);
  cairo_line_to(cr, margin + 258, y + 8);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  text_at(cr, margin + 270, y + 4.5, "range of a run's repetitions or per-second rates");
  marker(cr, margin + 648, y, false, grey);
  flag_ring(cr, margin + 648, y);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  text_at(cr, margin + 666, y + 4.5, "flagged run: busy, on battery, throttled or hot (see the table)");
}

// The step between two labels of the time axis: the shortest that gives at
// most six of them.
std::time_t time_step(std::time_t span) {
  static constexpr std::time_t label_steps[] = {60, 300, 900, 3600, 3 * 3600, 6 * 3600, 12 * 3600, 86400, 2 * 86400,
                                           7 * 86400, 14 * 86400, 30 * 86400, 91 * 86400, 365 * 86400};
  for (const std::time_t candidate : label_steps)
    if (span / candidate <= 6) return candidate;
  return label_steps[std::size(label_steps) - 1];
}

void draw_time_axis(cairo_t* cr, const HistoryPlot& plot, const PlotBox& area) {
  const std::time_t step = plot.time_step;
  cairo_set_font_size(cr, 12);
  for (std::time_t t = (plot.first + step - 1) / step * step; t <= plot.last; t += step) {
    const double x = x_of(plot, area, t);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, std::round(x) + 0.5, area.y);
    cairo_line_to(cr, std::round(x) + 0.5, area.y + area.height);
    cairo_stroke(cr);
    std::tm parts{};
    char label[32] = "";
    gmtime_r(&t, &parts);
    std::strftime(label, sizeof label, step < 86400 ? "%m-%d %H:%M" : "%Y-%m-%d", &parts);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
    text_at(cr, x, area.y + area.height + 18, label, 0.5);
  }
  cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
  text_at(cr, area.x + area.width, area.y + area.height + 36, "time (UTC)", 1);
}

void draw_panel(cairo_t* cr, const HistoryPlot& plot, const PlotPanel& panel) {
  const PlotBox& area = panel.area;
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 15);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  text_at(cr, area.x, area.y - 12, panel.title);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

  // Value grid and labels.
  const double step = nice_step(panel.high - panel.low);
  cairo_set_font_size(cr, 12);
  for (double v = std::ceil(panel.low / step) * step; v <= panel.high + step * 1e-9; v += step) {
    const double y = std::round(y_of(panel, v)) + 0.5;
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, area.x, y);
    cairo_line_to(cr, area.x + area.width, y);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
    text_at(cr, area.x - 8, y + 4, value_label(v, step), 1);
  }
  draw_time_axis(cr, plot, area);
  cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, std::round(area.x) + 0.5, std::round(area.y) + 0.5, std::round(area.width),
                  std::round(area.height));
  cairo_stroke(cr);
  // The unit, along the value axis.
  cairo_save(cr);
  cairo_set_font_size(cr, 13);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_translate(cr, area.x - left_axis + 20, area.y + area.height / 2);
  cairo_rotate(cr, -M_PI / 2);
  text_at(cr, 0, 0, panel.unit, 0.5);
  cairo_restore(cr);

  // Lines and ranges under every point, so no line crosses a point.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const PlotSeries& series : panel.series) {
    set(cr, pale(series_colour(series.style)));
    cairo_set_line_width(cr, 2);
    cairo_new_path(cr);
    for (const PlotPoint& point : series.points)
      cairo_line_to(cr, x_of(plot, area, point.time), y_of(panel, point.figure));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    for (const PlotPoint& point : series.points) {
      if (!point.low || *point.low >= point.figure) continue;
      const double x = x_of(plot, area, point.time);
      cairo_move_to(cr, x, y_of(panel, *point.low));
      cairo_line_to(cr, x, y_of(panel, point.figure));
      cairo_stroke(cr);
    }
  }
  for (const PlotSeries& series : panel.series)
    for (const PlotPoint& point : series.points) {
      marker(cr, x_of(plot, area, point.time), y_of(panel, point.figure), point.noisy,
             rgb(series_colour(series.style)), series_marker(series.style));
      if (point.flagged) flag_ring(cr, x_of(plot, area, point.time), y_of(panel, point.figure));
    }
  // Which series is which, where a panel shows more than the legend tells.
  cairo_set_font_size(cr, 12);
  double label_y = area.y + 16;
  for (const PlotSeries& series : panel.series) {
    set(cr, dark(series_colour(series.style)));
    text_at(cr, area.x + area.width - 8, label_y, series.label, 1);
    label_y += 15;
  }
}

std::string core_type_label(const std::string& core_type) {
  if (core_type == "core") return "P-cores";
  if (core_type == "atom") return "E-cores";
  return core_type.empty() ? "processors" : core_type;
}

void draw_core_panel(cairo_t* cr, const CoreBarPanel& panel) {
  const PlotBox& area = panel.area;
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 15);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  text_at(cr, area.x, area.y - 12, panel.title);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  const PlotPanel scale{"", "", area, 0, panel.high, {}};
  const double step = nice_step(panel.high);
  cairo_set_font_size(cr, 12);
  for (double v = 0; v <= panel.high + step * 1e-9; v += step) {
    const double y = std::round(y_of(scale, v)) + 0.5;
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, area.x, y);
    cairo_line_to(cr, area.x + area.width, y);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
    text_at(cr, area.x - 8, y + 4, value_label(v, step), 1);
  }
  cairo_save(cr);
  cairo_set_font_size(cr, 13);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_translate(cr, area.x - left_axis + 20, area.y + area.height / 2);
  cairo_rotate(cr, -M_PI / 2);
  text_at(cr, 0, 0, panel.unit, 0.5);
  cairo_restore(cr);

  // A slot per bar and a gap of one slot between core types.
  size_t slots = panel.bars.size();
  for (size_t i = 1; i < panel.bars.size(); ++i) slots += panel.bars[i].core_type != panel.bars[i - 1].core_type;
  // Bars no wider than a machine of many processors would have them.
  const double slot = std::min(area.width / static_cast<double>(std::max<size_t>(slots, 1)), 60.0);
  double x = area.x;
  double group_start = x;
  for (size_t i = 0; i < panel.bars.size(); ++i) {
    const CoreBar& bar = panel.bars[i];
    if (i > 0 && bar.core_type != panel.bars[i - 1].core_type) x += slot;
    if (i == 0 || bar.core_type != panel.bars[i - 1].core_type) group_start = x;
    const double left = x + slot * 0.15, width = slot * 0.7;
    cairo_set_font_size(cr, 12);
    if (bar.figure) {
      const double top = y_of(scale, *bar.figure);
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
      set(cr, rgb(core_type_colour(bar.core_type)));
      cairo_rectangle(cr, std::round(left), std::round(top), std::round(width),
                      std::round(area.y + area.height) - std::round(top));
      cairo_fill(cr);
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    } else {
      cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
      text_at(cr, x + slot / 2, area.y + area.height - 8, bar.state, 0.5);
    }
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
    text_at(cr, x + slot / 2, area.y + area.height + 16, std::to_string(bar.processor), 0.5);
    x += slot;
    if (i + 1 == panel.bars.size() || panel.bars[i + 1].core_type != bar.core_type) {
      set(cr, dark(core_type_colour(bar.core_type)));
      text_at(cr, (group_start + x) / 2, area.y + area.height + 34, core_type_label(bar.core_type), 0.5);
    }
  }
  cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, std::round(area.x) + 0.5, std::round(area.y) + 0.5, std::round(area.width),
                  std::round(area.height));
  cairo_stroke(cr);
}

// The PNG's bytes gather in memory, so the file is written whole or not at all.
cairo_status_t append_png(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

uint32_t series_colour(size_t style) { return palette[style % std::size(palette)]; }

uint32_t core_type_colour(const std::string& core_type) {
  if (core_type == "core") return 0x1f77b4;
  if (core_type == "atom") return 0xff7f0e;
  return 0x2ca02c;
}

MarkerShape series_marker(size_t style) {
  constexpr MarkerShape shapes[] = {MarkerShape::circle, MarkerShape::square, MarkerShape::triangle,
                                    MarkerShape::diamond, MarkerShape::cross};
  return shapes[style % std::size(shapes)];
}

HistoryPlot plan_history_plot(const History& history) {
  HistoryPlot plot;
  plot.width = plot_width;
  const std::vector<const Record*> ordered = by_time(history);
  if (ordered.empty()) return plot;
  plot.time_step = time_step(ordered.back()->time - ordered.front()->time);
  plot.first = ordered.front()->time / plot.time_step * plot.time_step;
  plot.last = (ordered.back()->time / plot.time_step + 1) * plot.time_step;

  std::map<std::string, size_t> style_index, panel_index;
  std::map<std::pair<size_t, std::string>, size_t> series_index;  // by panel, machine and threads
  for (const Record* record : ordered) {
    // An unfinished run's rate is not the figure; the table notes it.
    if (unfinished(*record)) continue;
    const std::string series_key = machine_of(*record) + "|" + threads_suffix(*record);
    const auto [style, new_style] = style_index.emplace(series_key, plot.legend.size());
    if (new_style) plot.legend.push_back(machine_text(record->machine) + threads_suffix(*record));
    const std::string panel_key = figure_of(*record);
    const auto [panel, new_panel] = panel_index.emplace(panel_key, plot.panels.size());
    if (new_panel) plot.panels.push_back({panel_title(*record), record->unit, {}, 0, 0, {}});
    PlotPanel& p = plot.panels[panel->second];
    const auto [series, new_series] = series_index.emplace(std::make_pair(panel->second, series_key), p.series.size());
    if (new_series) p.series.push_back({style->second, machine_label(record->machine) + threads_suffix(*record), {}});
    PlotPoint point{record->time, record->figure, std::nullopt, record->noisy, disturbed(*record)};
    if (record->spread && !single_sample(*record)) point.low = record->spread->best * (1 - record->spread->spread);
    p.series[series->second].points.push_back(point);
  }

  const double legend_top = margin + title_height;
  double top = legend_top + legend_row * static_cast<double>(plot.legend.size() + 1) + margin;
  for (PlotPanel& panel : plot.panels) {
    double low = INFINITY, high = -INFINITY;
    for (const PlotSeries& series : panel.series)
      for (const PlotPoint& point : series.points) {
        low = std::min({low, point.figure, point.low.value_or(point.figure)});
        high = std::max(high, point.figure);
      }
    const double span = high > low ? high - low : std::max(std::fabs(high) * 0.1, 1.0);
    panel.low = low - 0.12 * span;
    panel.high = high + 0.12 * span;
    panel.area = {margin + left_axis, top + panel_title_height, plot_width - 2 * margin - left_axis,
                  panel_height - panel_title_height - axis_labels};
    top += panel_height + margin;
  }
  for (const PerCoreTable& table : per_core_runs(history)) {
    const Record* run = table.run;
    CoreBarPanel panel;
    panel.title = run->program + ": each processor alone, " + machine_label(run->machine) + ", " + minute_text(run->time);
    panel.unit = run->unit;
    for (const char* type : {"core", "atom", ""})
      for (const ProcessorEntry& entry : run->per_processor) {
        const bool other = *type == '\0' && entry.core_type != "core" && entry.core_type != "atom";
        if (entry.core_type != type && !other) continue;
        panel.bars.push_back({entry.processor, entry.core_type, entry.figure, entry.state});
        panel.high = std::max(panel.high, entry.figure.value_or(0));
      }
    panel.high = panel.high > 0 ? panel.high * 1.12 : 1;
    panel.area = {margin + left_axis, top + panel_title_height, plot_width - 2 * margin - left_axis,
                  panel_height - panel_title_height - axis_labels};
    plot.core_panels.push_back(panel);
    top += panel_height + margin;
  }
  plot.height = static_cast<int>(top);
  return plot;
}

std::string draw_history_plot(const HistoryPlot& plot, const std::string& png_file) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, plot.width, plot.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 20);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  text_at(cr, margin, margin + 24, "Quorvist results");
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  draw_legend(cr, plot, margin + title_height);
  for (const PlotPanel& panel : plot.panels) draw_panel(cr, plot, panel);
  for (const CoreBarPanel& panel : plot.core_panels) draw_core_panel(cr, panel);
  cairo_destroy(cr);

  std::string png;
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, append_png, &png);
  const std::string error = status == CAIRO_STATUS_SUCCESS
                                ? write_whole_file(png_file, png)
                                : "cannot write " + png_file + ": " + cairo_status_to_string(status);
  cairo_surface_destroy(surface);
  return error;
}
