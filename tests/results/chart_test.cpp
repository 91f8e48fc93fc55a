// The charts' one plan, drawn as SVG for the page: text that reads on a phone,
// and every shape of the plan in the drawing.
#include <gtest/gtest.h>

#include <sstream>
#include <variant>

#include "results/chart/chart_svg.h"
#include "results/history/history_plot.h"

namespace {

const std::string fixture_history = FIXTURES "/history.jsonl";
const std::string many = FIXTURES "/many/";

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

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
  return n;
}

// The page's body is 390 pixels wide less its padding on a phone; a chart
// fills it, so its text shrinks by that width over the chart's own.
constexpr double phone_chart_width = 390 - 2 * 12;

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
    EXPECT_EQ(count(svg, "<text "), texts) << chart.label;
    EXPECT_EQ(count(svg, "<circle ") + count(svg, "<polygon "), markers + count(svg, "stroke=\"#000000\"")) << chart.label;
  }
}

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
