// The charts' one plan, drawn as SVG for the page: text that reads on a phone,
// and every shape of the plan in the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <variant>

#include "results/chart/chart_svg.h"
#include "results/history/history_plot.h"
#include "results/history/trace_chart.h"

namespace {

// FIXTURES is a string literal, joined to these paths at compile time.
const std::string fixture_history = FIXTURES "/history.jsonl";
const std::string many = FIXTURES "/many/";

// Reads each file in the order given and appends its records after those already gathered. A file
// that fails to read records a test failure with its error text.
History read(const std::vector<std::string>& files) {
  History all;
  for (const std::string& file : files) {
    History one;
    std::string error;
    EXPECT_TRUE(read_history_file(file, one, error)) << error;
    all.records.insert(all.records.end(), one.records.begin(), one.records.end());
  }
  return all;
}

// Counts non-overlapping matches by stepping past each one, so "aaaa" holds "aa" twice.
size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
  return n;
}

// The page's body is 390 pixels wide less its padding on a phone; a chart
// fills it, so its text shrinks by that width over the chart's own.
constexpr double phone_chart_width = 390 - 2 * 12;

// Every plot panel and core-bar panel becomes a chart. Each text, scaled by the phone width over
// the chart's width, must stay at least 11 pixels tall. For example, size 10 in a 300-wide chart
// shows at 10 × 366 / 300 = 12.2. Each text must also start inside the chart.
TEST(Charts, PageTextReadsAtPhoneWidthAndEveryShapeIsDrawn) {
  const History history = read({fixture_history, many + "this-vm.jsonl", many + "other-vm.jsonl"});
  const HistoryPlot plot = plan_history_plot(history);
  ASSERT_FALSE(plot.panels.empty());
  ASSERT_FALSE(plot.core_panels.empty());
  std::vector<Chart> charts;
  for (const PlotPanel& panel : plot.panels) charts.push_back(panel_chart(plot, panel, page_style));
  for (const CoreBarPanel& panel : plot.core_panels) charts.push_back(core_bar_chart(panel, page_style));
  for (const Chart& chart : charts) {
    size_t texts = 0, markers = 0;
    for (const ChartShape& shape : chart.shapes) {
      if (const auto* text = std::get_if<ChartText>(&shape)) {
        ++texts;
        EXPECT_GE(text->size * phone_chart_width / chart.width, 11) << chart.label << ": " << text->text;
        EXPECT_LE(text->x, chart.width) << chart.label << ": " << text->text;
      }
      markers += std::holds_alternative<ChartMarker>(shape);
    }
    const std::string svg = svg_chart(chart);
    // Each ChartText must appear as exactly one text element.
    EXPECT_EQ(count(svg, "<text "), texts) << chart.label;
    // The circles and polygons in the SVG must equal the markers plus the shapes stroked in black.
    // That way no marker is dropped and no extra marker shape appears.
    EXPECT_EQ(count(svg, "<circle ") + count(svg, "<polygon "), markers + count(svg, "stroke=\"#000000\"")) << chart.label;
  }
}

// The label, the texts and the tooltips all pass through escaping. Angle brackets, ampersands and
// both kinds of quote become entities, so no raw tag survives.
TEST(Charts, SvgEscapesEveryText) {
  Chart chart;
  chart.width = chart.height = 10;
  chart.label = "a \"label\" & <more>";
  chart.shapes.push_back(ChartText{1, 1, "<script>alert('x')</script>"});
  chart.shapes.push_back(ChartRect{{0, 0, 1, 1}, 0x123456, std::nullopt, "tip <b>"});
  const std::string svg = svg_chart(chart);
  EXPECT_EQ(svg.find("<script>"), std::string::npos) << svg;
  EXPECT_EQ(svg.find("<b>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"), std::string::npos) << svg;
  EXPECT_NE(svg.find("aria-label=\"a &quot;label&quot; &amp; &lt;more&gt;\""), std::string::npos) << svg;
}

}  // namespace

namespace {

// A trace of `points` stretches at 4,500 MHz; `dip` stretch's lowest at 1,200.
std::vector<TracePoint> steady_trace(size_t points, bool every_quantity, size_t dip) {
  std::vector<TracePoint> trace;
  for (size_t i = 0; i < points; ++i) {
    TracePoint point;
    // Each point sits in the middle of its 0.1 s stretch: point 3 at 0.35 s.
    point.seconds = 0.05 + 0.1 * static_cast<double>(i);
    // An index past the last point, such as 99, gives a trace with no dip.
    point.frequency_mhz = ValueRange{i == dip ? 1200.0 : 4400.0, 4500, 4600};
    if (every_quantity) {
      point.hottest_c = ValueRange{60, 61, 62};
      point.others_load = ValueRange{0, 0.001, 0.01};
      point.watts = ValueRange{60, 65, 70};
    }
    trace.push_back(point);
  }
  return trace;
}

}  // namespace

// Each quantity with any value gets one strip: frequency alone gives 1 and all four give 4. A
// trace with nothing known gives no strip and a chart of zero width. Every rectangle must also
// stay inside the chart.
TEST(TraceChart, AStripForEachQuantityKnownAndDipsSurvive) {
  struct Case {
    const char* name;
    std::vector<TracePoint> trace;
    size_t strips;
  };
  std::vector<TracePoint> no_values = steady_trace(3, false, 99);
  // With frequency cleared as well, no point holds any value at all.
  for (TracePoint& point : no_values) point.frequency_mhz.reset();
  const Case cases[] = {
      {"no trace", {}, 0},
      {"a trace of nothing known", no_values, 0},
      {"frequency only (a virtual machine)", steady_trace(60, false, 99), 1},
      {"every quantity", steady_trace(120, true, 99), 4},
      {"one stretch", steady_trace(1, true, 99), 4},
  };
  for (const Case& c : cases) {
    const Chart chart = trace_chart(c.trace, page_style);
    EXPECT_EQ(chart.areas.size(), c.strips) << c.name;
    EXPECT_EQ(chart.width > 0, c.strips > 0) << c.name;
    for (const ChartShape& shape : chart.shapes) {
      if (const auto* text = std::get_if<ChartText>(&shape)) {
        EXPECT_GE(text->size * phone_chart_width / chart.width, 11) << c.name << ": " << text->text;
      }
      if (const auto* rect = std::get_if<ChartRect>(&shape)) {
        EXPECT_GE(rect->box.x, 0) << c.name;
        // The 1e-9 allows for rounding when a rectangle ends exactly at the right edge.
        EXPECT_LE(rect->box.x + rect->box.width, chart.width + 1e-9) << c.name;
        EXPECT_LE(rect->box.y + rect->box.height, chart.height) << c.name;
      }
    }
  }
  // The dip's band reaches the strip's floor; the other stretches' do not.
  const Chart chart = trace_chart(steady_trace(50, false, 20), page_style);
  ASSERT_EQ(chart.areas.size(), 1u);
  const ChartBox& frame = chart.areas[0];
  size_t at_floor = 0;
  for (const ChartShape& shape : chart.shapes)
    if (const auto* rect = std::get_if<ChartRect>(&shape))
      if (rect->fill && std::abs(rect->box.y + rect->box.height - (frame.y + frame.height)) < 1e-6) ++at_floor;
  EXPECT_EQ(at_floor, 1u);
}
