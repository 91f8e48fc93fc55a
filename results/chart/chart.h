#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A chart as the shapes that draw it, in drawing order and in the chart's own
// units (a pixel of the PNG, a unit of the SVG's viewBox). Everything a chart
// shows is decided here; the renderers only put these shapes on their surface.

enum class MarkerShape { circle, square, triangle, diamond, cross };
enum class Anchor { start, middle, end };

struct ChartBox {
  double x = 0, y = 0, width = 0, height = 0;
};

struct ChartText {
  double x = 0, y = 0;  // the baseline's point at `anchor`
  std::string text;
  double size = 12;
  Anchor anchor = Anchor::start;
  uint32_t colour = 0x333333;
  bool bold = false;
  bool vertical = false;  // read from bottom to top, turned about (x, y)
};

// An open line through its points.
struct ChartLine {
  std::vector<std::pair<double, double>> points;
  uint32_t colour = 0;
  double width = 1;
};

struct ChartRect {
  ChartBox box;
  std::optional<uint32_t> fill, stroke;
  std::string tip;  // shown on hover where the surface can
};

// A point of a series in its colour exactly: no renderer blends its edge, so
// a check can find it by colour.
struct ChartMarker {
  double x = 0, y = 0;
  MarkerShape shape = MarkerShape::circle;
  uint32_t colour = 0;
  bool hollow = false;
  bool ringed = false;  // a black ring around it
};

using ChartShape = std::variant<ChartText, ChartLine, ChartRect, ChartMarker>;

struct Chart {
  double width = 0, height = 0;
  std::string label;  // what the chart shows, for a reader who cannot see it
  std::vector<ChartShape> shapes;
  std::vector<ChartBox> areas;  // the framed areas values lie in, in the order drawn
};

// Adds `part`'s shapes and areas to `into`, its top left corner at (x, y).
void place(Chart& into, const Chart& part, double x, double y);

// The marker's outline: polygon corners as multiples of its radius, or none
// for a circle.
std::vector<std::pair<double, double>> marker_corners(MarkerShape shape);

// The radius markers are drawn with, and the ring's around a ringed one.
constexpr double marker_radius = 5;
constexpr double ring_radius = marker_radius + 4;
