/*
 * Moves one chart's shapes and framed areas onto another at an offset, and gives each marker shape
 * its outline in units of its radius for both renderers to trace.
 */
#include "results/chart/chart.h"

namespace {

void shift(ChartText& text, double x, double y) { text.x += x, text.y += y; }
void shift(ChartLine& line, double x, double y) {
  for (auto& [px, py] : line.points) px += x, py += y;
}
void shift(ChartRect& rect, double x, double y) { rect.box.x += x, rect.box.y += y; }
void shift(ChartMarker& marker, double x, double y) { marker.x += x, marker.y += y; }

}  // namespace

void place(Chart& into, const Chart& part, double x, double y) {
  // Each shape is taken by value, so `part` is left as it was; the visit picks the `shift`
  // overload for the shape's kind.
  for (ChartShape shape : part.shapes) {
    std::visit([&](auto& s) { shift(s, x, y); }, shape);
    into.shapes.push_back(std::move(shape));
  }
  for (ChartBox area : part.areas) {
    area.x += x, area.y += y;
    into.areas.push_back(area);
  }
}

// Corners run around the outline in order, so a renderer can join them into a closed polygon; the
// cross's twelve corners trace a plus whose arms are 0.9 radius wide and reach 1.2.
std::vector<std::pair<double, double>> marker_corners(MarkerShape shape) {
  switch (shape) {
    case MarkerShape::circle:
      return {};
    case MarkerShape::square:
      return {{-0.9, -0.9}, {0.9, -0.9}, {0.9, 0.9}, {-0.9, 0.9}};
    case MarkerShape::triangle:
      return {{0, -1.2}, {1.1, 0.8}, {-1.1, 0.8}};
    case MarkerShape::diamond:
      return {{0, -1.25}, {1.25, 0}, {0, 1.25}, {-1.25, 0}};
    case MarkerShape::cross:
      return {{-0.45, -1.2}, {0.45, -1.2}, {0.45, -0.45}, {1.2, -0.45}, {1.2, 0.45}, {0.45, 0.45},
              {0.45, 1.2},   {-0.45, 1.2}, {-0.45, 0.45}, {-1.2, 0.45}, {-1.2, -0.45}, {-0.45, -0.45}};
  }
  // Reached only for a value outside the enumeration, whose empty outline then draws as a circle.
  return {};
}
