// Drawing the range bar and moving the dial cursor.
#include "dial/range_bar.h"

#include <string>

#include "screen/text.h"

namespace meridan {

namespace {
constexpr int kCursorTop = 9;
constexpr int kCursorBottom = 26;
constexpr int kBarKhzPerPixel = 10;
}  // namespace

int bar_label_colour(int colour) {
  return colour == 7 || colour == 14 || colour == 15 ? 4 : 15;
}

void draw_range_bar(Chart& chart, Surface& surface, int range) {
  if (range < 1 || range > kRangeCount) return;
  const BandRange& plan = kBandPlan[static_cast<std::size_t>(range - 1)];
  DialView& view = chart.view;

  view.x_left = kBarLeft;
  view.y_top = kChartTop;
  view.x_right = kBarRight;
  view.y_bottom = kChartBottom;
  draw_dial_cursor(chart, surface, kBarLeft, Repaint::yes);

  const int count = plan.segment_count();
  view.start_khz = plan.segment(0).start_khz;
  view.end_khz = plan.segment(count - 1).end_khz;
  view.khz_per_pixel = kBarKhzPerPixel;

  surface.set_colour(0);
  surface.fill_rect(kChartLeft, kChartTop, kChartRight, kChartBottom);
  view.range = &plan;

  int x = kBarLeft;
  for (int i = 0; i < count; ++i) {
    const BandSegment& s = plan.segment(i);
    // Each width is truncated on its own; the pieces stay adjacent and the bar ends where
    // the truncated widths add up to.
    const int width = static_cast<int>((s.end_khz - s.start_khz) / kBarKhzPerPixel);
    surface.set_colour(s.colour);
    surface.fill_rect(x, kChartTop, x + width, kChartBottom);
    surface.set_colour(0);
    surface.frame_rect(x, kChartTop, x + width, kChartBottom);
    if (s.kind == 1) {
      surface.set_colour(s.inner_colour);
      surface.fill_rect(x, kChartMiddle, x + width, kChartBottom);
      surface.set_colour(0);
      surface.frame_rect(x, kChartMiddle, x + width, kChartBottom);
    }
    if (width > 8) {
      surface.set_colour(bar_label_colour(s.colour));
      draw_text(surface, Align::centre, s.label, x + width / 2, kChartMiddle, Direction::vertical);
    }
    chart.extent(range, i) = {x, x + width};
    x += width;
  }
  view.segment_count = count;
  view.segment_index = 0;
  view.zoomed = false;

  surface.set_colour(0);
  draw_text(surface, Align::start, std::string(kNameFieldCells, kBlock), kNameFieldX, kNameFieldY,
            Direction::horizontal);
}

void draw_dial_cursor(Chart& chart, Surface& surface, int x, Repaint repaint) {
  DialCursor& cursor = chart.cursor;
  ++cursor.cursor_repaint_count;
  if (repaint == Repaint::yes || cursor.cursor_repaint_count > 5) {
    cursor.cursor_repaint_count = 0;
    surface.set_colour(1);
    surface.fill_rect(9, 8, 630, 28);
    surface.set_colour(14);
    surface.frame_rect(9, 8, 630, 28);
  }
  surface.set_colour(1);
  surface.move_to(cursor.dial_cursor_x, kCursorTop);
  surface.line_to(cursor.dial_cursor_x, kCursorBottom);
  surface.set_colour(14);
  surface.move_to(x, kCursorTop);
  surface.line_to(x, kCursorBottom);
  cursor.dial_cursor_x = x;
}

}  // namespace meridan
