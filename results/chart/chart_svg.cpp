/*
 * Turns a chart into one inline SVG element, with one element per shape in drawing order and every
 * coordinate printed to a tenth of a unit. Text and hover tips go through `escaped`, which the
 * header also offers for HTML. A labelled chart is marked as an image that carries its label; an
 * unlabelled one is hidden from assistive technology.
 */
#include "results/chart/chart_svg.h"

#include <cstdio>

namespace {

std::string number(double value) {
  char text[32];
  // One decimal only: 12.345 prints as "12.3", so any detail finer than a tenth of a unit is lost.
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string colour(uint32_t rgb) {
  char text[8];
  // Only the low 24 bits are kept, so eight bytes hold '#', six hex digits and the terminator.
  std::snprintf(text, sizeof text, "#%06x", rgb & 0xffffff);
  return text;
}

std::string svg(const ChartText& t) {
  const char* anchor = t.anchor == Anchor::start ? "start" : t.anchor == Anchor::middle ? "middle" : "end";
  std::string out = "<text x=\"" + number(t.x) + "\" y=\"" + number(t.y) + "\" font-size=\"" + number(t.size) +
                    "\" text-anchor=\"" + anchor + "\" fill=\"" + colour(t.colour) + "\"";
  if (t.bold) out += " font-weight=\"bold\"";
  // A negative angle turns counter-clockwise about (x, y), so the text reads bottom to top, as the
  // PNG renderer draws it.
  if (t.vertical) out += " transform=\"rotate(-90 " + number(t.x) + " " + number(t.y) + ")\"";
  return out + ">" + escaped(t.text) + "</text>";
}

std::string svg(const ChartLine& line) {
  std::string points;
  for (const auto& [x, y] : line.points) points += (points.empty() ? "" : " ") + number(x) + "," + number(y);
  return "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colour(line.colour) + "\" stroke-width=\"" +
         number(line.width) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";
}

std::string svg(const ChartRect& rect) {
  std::string out = "<rect x=\"" + number(rect.box.x) + "\" y=\"" + number(rect.box.y) + "\" width=\"" +
                    number(rect.box.width) + "\" height=\"" + number(rect.box.height) + "\" fill=\"" +
                    (rect.fill ? colour(*rect.fill) : "none") + "\"";
  if (rect.stroke) out += " stroke=\"" + colour(*rect.stroke) + "\"";
  // A rectangle with a tip gets a title child, which browsers show on hover.
  if (rect.tip.empty()) return out + "/>";
  return out + "><title>" + escaped(rect.tip) + "</title></rect>";
}

std::string svg(const ChartMarker& m) {
  // A hollow marker is white inside with an outline in the series colour; a solid one is filled in
  // that colour.
  const std::string paint = m.hollow ? "fill=\"#ffffff\" stroke=\"" + colour(m.colour) + "\" stroke-width=\"2\""
                                     : "fill=\"" + colour(m.colour) + "\"";
  std::string out;
  const auto corners = marker_corners(m.shape);
  if (corners.empty()) {
    out = "<circle cx=\"" + number(m.x) + "\" cy=\"" + number(m.y) + "\" r=\"" + number(marker_radius) + "\" " +
          paint + "/>";
  } else {
    std::string points;
    for (const auto& [dx, dy] : corners)
      points += (points.empty() ? "" : " ") + number(m.x + dx * marker_radius) + "," + number(m.y + dy * marker_radius);
    out = "<polygon points=\"" + points + "\" " + paint + "/>";
  }
  // The ring is appended after the marker, so it is drawn over it, and it has no fill.
  if (m.ringed)
    out += "<circle cx=\"" + number(m.x) + "\" cy=\"" + number(m.y) + "\" r=\"" + number(ring_radius) +
           "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>";
  return out;
}

}  // namespace

std::string escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Works byte by byte: the bytes of a multi-byte UTF-8 character never equal these five ASCII
  // characters, so they pass unchanged.
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string svg_chart(const Chart& chart) {
  // A chart without a label is a legend's key: its text says it all.
  const std::string role =
      chart.label.empty() ? "aria-hidden=\"true\"" : "role=\"img\" aria-label=\"" + escaped(chart.label) + "\"";
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + number(chart.width) + " " +
                    number(chart.height) + "\" " + role + " font-family=\"sans-serif\">";
  // Elements follow the shapes' order, so a later shape paints over an earlier one.
  for (const ChartShape& shape : chart.shapes) out += std::visit([](const auto& s) { return svg(s); }, shape);
  return out + "</svg>";
}
