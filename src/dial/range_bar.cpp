// Drawing the range bar and moving the dial cursor.
#include "dial/range_bar.h"

#include <string>

#include "dial/dial_layout.h"
#include "screen/palette.h"
#include "screen/text.h"

namespace meridan {

namespace {
// Paints a band range as coloured pieces, left to right, and records in the Chart what now stands
// on the screen. The view then converts columns to frequencies, and the extents tell where each
// segment lies. Drawing a bar also sends the dial cursor back to the first column through
// draw_dial_cursor, which remembers its last column so that the next call can erase the line
// there.
constexpr int kBarKhzPerPixel = 10;
}  // namespace

int bar_label_colour(int colour) {
  return colour == kLightGrey || colour == kYellow || colour == kWhite ? kRed : kWhite;
}

void draw_range_bar(Chart& chart, Surface& surface, int range) {
  if (range < 1 || range > kRangeCount) return;
  const BandRange& plan = kBandPlan[static_cast<std::size_t>(range - 1)];
  DialView& view = chart.view;

  view.set_area(kBarArea);
  draw_dial_cursor(chart, surface, kBarArea.left, Repaint::yes);

  const int count = plan.segment_count();
  view.start_khz = plan.segment(0).start_khz;
  view.end_khz = plan.segment(count - 1).end_khz;
  view.khz_per_pixel = kBarKhzPerPixel;

  surface.set_colour(kChartBackground);
  surface.fill_rect(kChartArea);
  view.range = &plan;

  int x = kBarArea.left;
  for (int i = 0; i < count; ++i) {
    const BandSegment& s = plan.segment(i);
    // Each width is truncated on its own; the pieces stay adjacent and the bar ends where
    // the truncated widths add up to.
    const int width = static_cast<int>((s.end_khz - s.start_khz) / kBarKhzPerPixel);
    const Rect piece = {x, kChartArea.top, x + width, kChartArea.bottom};
    surface.set_colour(s.colour);
    surface.fill_rect(piece);
    surface.set_colour(kPieceFrame);
    surface.frame_rect(piece);
    if (s.kind == 1) {
      const Rect lower = {x, kChartArea.centre_y(), x + width, kChartArea.bottom};
      surface.set_colour(s.inner_colour);
      surface.fill_rect(lower);
      surface.set_colour(kPieceFrame);
      surface.frame_rect(lower);
    }
    // Vertical text needs more than 8 columns: an 85 kHz piece comes to 8 and stays bare, while a
    // 100 kHz piece comes to 10 and is labelled.
    if (width > 8) {
      surface.set_colour(bar_label_colour(s.colour));
      draw_text(surface, Align::centre, s.label, x + width / 2, kChartArea.centre_y(),
                Direction::vertical);
    }
    // Neighbours share the column x + width, which strictly_contains gives to neither of them.
    chart.extent(range, i) = {x, x + width};
    x += width;
  }
  view.segment_count = count;
  view.segment_index = 0;
  view.zoomed = false;

  // Block characters in the background colour wipe the segment name left in the field under the
  // chart.
  surface.set_colour(kChartBackground);
  draw_text(surface, Align::start, std::string(kNameFieldCells, kBlock), kNameFieldX, kNameFieldY,
            Direction::horizontal);
}

void draw_dial_cursor(Chart& chart, Surface& surface, int x, Repaint repaint) {
  const CursorStrip& strip = kDialCursorStrip;
  DialCursor& cursor = chart.cursor;
  ++cursor.cursor_repaint_count;
  // A requested repaint also restarts the count, so the next unrequested one comes six calls
  // later.
  if (repaint == Repaint::yes || cursor.cursor_repaint_count > 5) {
    cursor.cursor_repaint_count = 0;
    surface.set_colour(strip.fill);
    surface.fill_rect(strip.box);
    surface.set_colour(strip.frame);
    surface.frame_rect(strip.box);
  }
  // Erasing comes before drawing, so a call with an unchanged x still leaves the line visible.
  surface.set_colour(strip.fill);
  surface.move_to(cursor.dial_cursor_x, strip.line_top);
  surface.line_to(cursor.dial_cursor_x, strip.line_bottom);
  surface.set_colour(strip.line);
  surface.move_to(x, strip.line_top);
  surface.line_to(x, strip.line_bottom);
  cursor.dial_cursor_x = x;
}

}  // namespace meridan
