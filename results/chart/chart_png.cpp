/*
 * Renders a chart onto a cairo RGB image of the chart's size rounded up, painted white, drawing
 * each shape in order with one overload per kind. Rects with a fill and markers turn antialiasing
 * off while they draw and set it back to the default afterwards, so later text and lines stay
 * smooth. The PNG is then encoded into memory and handed to write_whole_file. An encoder failure
 * comes back as a message naming the file; otherwise the result is whatever write_whole_file
 * returns.
 */
#include "results/chart/chart_png.h"

#include <cairo.h>

#include <cmath>

#include "suite/whole_file.h"

namespace {

// Colours are 0xRRGGBB; 0x333333 gives each channel 51/255, about 0.2.
void set(cairo_t* cr, uint32_t colour) {
  cairo_set_source_rgb(cr, ((colour >> 16) & 0xff) / 255.0, ((colour >> 8) & 0xff) / 255.0, (colour & 0xff) / 255.0);
}

void draw(cairo_t* cr, const ChartText& t) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, t.size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, t.text.c_str(), &extents);
  // The anchor's share of the text's advance is moved back: a middle-anchored text 80 pixels wide
  // starts its pen at x - 40.
  const double shift = t.anchor == Anchor::start ? 0 : t.anchor == Anchor::middle ? 0.5 : 1;
  cairo_save(cr);
  // Translating first makes the rotation turn about the anchor point, so a vertical text reads
  // bottom to top from (x, y).
  cairo_translate(cr, t.x, t.y);
  if (t.vertical) cairo_rotate(cr, -M_PI / 2);
  set(cr, t.colour);
  cairo_move_to(cr, -shift * extents.x_advance, 0);
  cairo_show_text(cr, t.text.c_str());
  cairo_restore(cr);
}

void draw(cairo_t* cr, const ChartLine& line) {
  if (line.points.empty()) return;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // With a fresh path the first line_to acts as a move_to, so the line starts at its first point
  // and joins nothing drawn before.
  cairo_new_path(cr);
  for (const auto& [x, y] : line.points) cairo_line_to(cr, x, y);
  set(cr, line.colour);
  cairo_set_line_width(cr, line.width);
  cairo_stroke(cr);
}

void draw(cairo_t* cr, const ChartRect& rect) {
  const ChartBox& b = rect.box;
  if (rect.fill) {
    // Crisp edges, and the fill in its colour exactly.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Rounding each edge rather than the width keeps boxes that share an edge free of gaps and
    // overlaps: x 10.4 with width 20.3 fills from 10 to 31, 21 pixels.
    cairo_rectangle(cr, std::round(b.x), std::round(b.y), std::round(b.x + b.width) - std::round(b.x),
                    std::round(b.y + b.height) - std::round(b.y));
    set(cr, *rect.fill);
    cairo_fill(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  }
  if (rect.stroke) {
    // The half pixel puts a one-pixel stroke on pixel centres, so it covers one row of pixels
    // instead of two half-lit ones.
    cairo_rectangle(cr, std::round(b.x) + 0.5, std::round(b.y) + 0.5, std::round(b.width), std::round(b.height));
    set(cr, *rect.stroke);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

void draw(cairo_t* cr, const ChartMarker& m) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_new_path(cr);
  const auto corners = marker_corners(m.shape);
  // A circle has no corners, so it gets an arc and the corner loop below adds nothing.
  if (corners.empty()) cairo_arc(cr, m.x, m.y, marker_radius, 0, 2 * M_PI);
  for (const auto& [dx, dy] : corners) cairo_line_to(cr, m.x + dx * marker_radius, m.y + dy * marker_radius);
  cairo_close_path(cr);
  if (m.hollow) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    // A hollow marker is filled white first, so lines beneath it do not show through, and then
    // stroked in its colour.
    cairo_fill_preserve(cr);
    set(cr, m.colour);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  } else {
    set(cr, m.colour);
    cairo_fill(cr);
  }
  if (m.ringed) {
    cairo_new_path(cr);
    cairo_arc(cr, m.x, m.y, ring_radius, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
}

// The PNG's bytes gather in memory, so the file is written whole or not at all.
cairo_status_t append_png(void* closure, const unsigned char* data, unsigned int length) {
  // Each chunk cairo hands over is appended, and success is always reported, so this callback
  // never stops the encoder early.
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string write_chart_png(const Chart& chart, const std::string& png_file) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(chart.width)),
                                                        static_cast<int>(std::ceil(chart.height)));
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  for (const ChartShape& shape : chart.shapes) std::visit([cr](const auto& s) { draw(cr, s); }, shape);
  // Only the context goes here; the surface lives on until it has been encoded.
  cairo_destroy(cr);

  std::string png;
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, append_png, &png);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) return "cannot write " + png_file + ": " + cairo_status_to_string(status);
  return write_whole_file(png_file, png);
}
