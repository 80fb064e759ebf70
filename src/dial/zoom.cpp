// The zoom onto the dial, its scale and label marks, and the arrow buttons.
#include "dial/zoom.h"

#include <cstdio>
#include <string>

#include "dial/dial_layout.h"
#include "dial/mark_name.h"
#include "screen/layout.h"
#include "screen/palette.h"
#include "screen/text.h"

namespace meridan {

namespace {

// A zoomed segment is centred on the chart, one kHz a column.
constexpr int kDialCentre = kChartArea.centre_x();
// Rows on the screen, growing downwards: the ticks run from the centre line to 84 or 94, and a
// scale number ends at 76, so it stays 8 rows clear of the long tick.
constexpr int kLongTickTop = 84;
constexpr int kShortTickTop = 94;
constexpr int kNumberEnd = 76;

// Overwrites the whole field with blocks in the background colour first, so a shorter label leaves
// nothing of a longer one behind. It leaves kNameFieldColour in force, so the caller has to set
// its own colour again.
void draw_name_field(Surface& surface, const char* label) {
  surface.set_colour(kChartBackground);
  draw_text(surface, Align::start, std::string(kNameFieldCells, kBlock), kNameFieldX, kNameFieldY,
            Direction::horizontal);
  surface.set_colour(kNameFieldColour);
  draw_text(surface, Align::start, label, kNameFieldX, kNameFieldY, Direction::horizontal);
}

}  // namespace

std::string scale_number(double khz) {
  char text[32];
  // The limit itself still counts as kHz. Above it, 15400 would give "15.40"; two decimals resolve
  // 10 kHz.
  if (khz > kMhzAboveKhz) {
    std::snprintf(text, sizeof text, "%1.2f", khz / 1000.0);
  } else {
    std::snprintf(text, sizeof text, "%3.1f", khz);
  }
  return text;
}

bool zoom_segment(Chart& chart, Surface& surface, const LabelList& labels, int x) {
  DialView& view = chart.view;
  if (view.range == nullptr) return false;
  const BandRange& plan = *view.range;
  const int count = plan.segment_count();
  int hit = -1;
  for (int i = 0; i < count; ++i) {
    const SegmentExtent& e = chart.extent(plan.number, i);
    // The borders are excluded, so a column on the edge of a piece does not select it.
    if (e.strictly_contains(x)) {
      hit = i;
      break;
    }
  }
  // Nothing in the view has been written up to here, which is what lets a miss leave the dial as
  // it was.
  if (hit < 0) return false;

  const BandSegment& s = plan.segment(hit);
  view.segment_index = hit;
  view.zoomed = true;
  view.end_khz = s.end_khz;
  view.start_khz = s.start_khz;
  // At one kHz a column the width in columns is the span in kHz, less any fraction. A segment from
  // 5900 to 6200 gives 300, so the scale runs from kDialCentre - 150 to kDialCentre + 150, and
  // column x stands for start_khz + (x - x_left).
  const int width = static_cast<int>(view.end_khz - view.start_khz);
  view.khz_per_pixel = 1.0;
  view.x_left = kDialCentre - width / 2;
  view.x_right = view.x_left + width;

  // The whole chart is cleared, not just the new face, because what was drawn before may have been
  // wider.
  surface.set_colour(kChartBackground);
  surface.fill_rect(kChartArea);
  // The segment's colour reaches 4 columns past either end of the scale.
  const Rect face = {view.x_left - 4, kChartArea.top, view.x_right + 4, kChartArea.bottom};
  surface.set_colour(s.colour);
  surface.fill_rect(face);
  surface.set_colour(kPieceFrame);
  surface.frame_rect(face);
  view.centre_y = kChartArea.centre_y();

  const int colour = caption_colour(s.colour);
  surface.set_colour(colour);
  surface.move_to(view.x_left, view.centre_y);
  surface.line_to(view.x_right, view.centre_y);
  surface.move_to(view.x_left, view.centre_y + 1);
  surface.line_to(view.x_right, view.centre_y + 1);

  draw_name_field(surface, s.label);
  // The name field changed the colour, and the scale draws in whatever colour is in force.
  surface.set_colour(colour);
  draw_dial_scale(view, surface, labels, view.start_khz, view.end_khz);
  return true;
}

bool zoom_index(Chart& chart, Surface& surface, const LabelList& labels, int i) {
  const DialView& view = chart.view;
  if (view.range == nullptr || i < 0 || i >= view.segment_count) return false;
  // Two columns in from the left edge is strictly inside the piece as long as the piece is wider
  // than 2 columns; zoom_segment then finds the index again from that column.
  return zoom_segment(chart, surface, labels, chart.extent(view.range->number, i).x_left + 2);
}

void draw_dial_scale(const DialView& view, Surface& surface, const LabelList& labels,
                     double start_khz, double end_khz) {
  draw_label_marks(view, surface, labels, start_khz, end_khz);
  double f = start_khz;
  for (int x = view.x_left; x < view.x_right; ++x, f += view.khz_per_pixel) {
    const int d = x - view.x_left;
    // Ticks are counted from the left end, not from round frequencies: a scale starting at 5950 is
    // numbered 5950, 6050 and so on. Multiples of 100 are also multiples of 50, so they have to be
    // tested first.
    if (d % 100 == 0) {
      surface.move_to(x, view.centre_y);
      surface.line_to(x, kLongTickTop);
      draw_text(surface, Align::end, scale_number(f), x, kNumberEnd, Direction::vertical);
    } else if (d % 50 == 0) {
      surface.move_to(x, view.centre_y);
      surface.line_to(x, kShortTickTop);
    }
  }
}

void draw_label_marks(const DialView& view, Surface& surface, const LabelList& labels,
                      double start_khz, double end_khz) {
  if (labels.label_error_count != 0 || labels.empty()) return;
  auto label = labels.lower_bound(start_khz);
  if (label == labels.end() || !(label->first < end_khz)) return;
  double f = start_khz;
  for (int x = view.x_left; x < view.x_right; ++x, f += view.khz_per_pixel) {
    // Labels that fall between the previous column and this one have no column: skip them
    // so that the ones after them are still marked.
    while (label != labels.end() && label->first < f) ++label;
    if (label == labels.end() || label->first > end_khz) return;
    // Exact equality works because whole-kHz steps from a whole-kHz start add up without rounding.
    // With a start of 5900, a label at 6000.5 matches no column and is dropped when f reaches
    // 6001.
    if (label->first == f) {
      surface.move_to(x, view.centre_y);
      surface.line_to(x, view.centre_y + 10);
      draw_mark_name(surface, label->second, x, view.centre_y + 20, kChartArea);
      ++label;
    }
  }
}

void draw_arrow_buttons(Surface& surface) {
  const ArrowButtons& a = kArrowButtons;
  surface.set_colour(a.face);
  surface.fill_rect(a.previous);
  surface.fill_rect(a.next);

  // Each arrow a triangle from the side away from the centre button to its point, filled
  // from just inside its base.
  const Rect& p = a.previous;
  surface.set_colour(a.ink);
  surface.frame_rect(p);
  surface.move_to(p.right, p.top + 2);
  surface.line_to(p.left, p.centre_y());
  surface.line_to(p.right, p.bottom - 2);
  // The two lines leave the base of the triangle open and the right side of the frame closes it,
  // so the frame has to be drawn before the fill.
  surface.flood_fill(p.right - 1, p.centre_y(), a.ink);

  const Rect& n = a.next;
  surface.frame_rect(n);
  surface.move_to(n.left, n.top + 2);
  surface.line_to(n.right, n.centre_y());
  surface.line_to(n.left, n.bottom - 2);
  surface.flood_fill(n.left + 1, n.centre_y(), a.ink);

  surface.set_colour(a.face);
  surface.fill_rect(a.current);
  surface.set_colour(a.ink);
  surface.frame_rect(a.current);
  surface.fill_ellipse(a.current.inset(2));
}

int hit_arrow_buttons(int x, int y) {
  const ArrowButtons& a = kArrowButtons;
  if (a.previous.strictly_contains(x, y)) return static_cast<int>(ArrowHit::previous);
  if (a.next.strictly_contains(x, y)) return static_cast<int>(ArrowHit::next);
  if (a.current.strictly_contains(x, y)) return static_cast<int>(ArrowHit::current);
  return static_cast<int>(ArrowHit::none);
}

void arrow_action(Chart& chart, Surface& surface, const LabelList& labels, int hit) {
  DialView& view = chart.view;
  switch (static_cast<ArrowHit>(hit)) {
    case ArrowHit::previous:
      // At either end of the range the press does nothing, not even a redraw: with 5 segments,
      // next stops at index 4.
      if (view.segment_index > 0) {
        --view.segment_index;
        zoom_index(chart, surface, labels, view.segment_index);
      }
      break;
    case ArrowHit::next:
      if (view.segment_index < view.segment_count - 1) {
        ++view.segment_index;
        zoom_index(chart, surface, labels, view.segment_index);
      }
      break;
    case ArrowHit::current:
      zoom_index(chart, surface, labels, view.segment_index);
      break;
    case ArrowHit::none:
      break;
  }
}

void right_press(Chart& chart, Surface& surface, Pointer& pointer, const LabelList& labels,
                 int sample_x, int press_x, int press_y) {
  pointer.park();
  // The result is not looked at, so the pointer goes back to the press even when no segment was
  // hit.
  zoom_segment(chart, surface, labels, sample_x);
  pointer.set_position(press_x, press_y);
}

}  // namespace meridan
