// The zoom onto the dial, its scale and label marks, and the arrow buttons.
#include "dial/zoom.h"

#include <cstdio>
#include <string>

#include "dial/mark_name.h"
#include "screen/text.h"

namespace meridan {

namespace {

constexpr int kDialCentre = 320;
constexpr int kLongTickTop = 84;
constexpr int kShortTickTop = 94;
constexpr int kNumberEnd = 76;

void draw_name_field(Surface& surface, const char* label) {
  surface.set_colour(0);
  draw_text(surface, Align::start, std::string(kNameFieldCells, kBlock), kNameFieldX, kNameFieldY,
            Direction::horizontal);
  surface.set_colour(14);
  draw_text(surface, Align::start, label, kNameFieldX, kNameFieldY, Direction::horizontal);
}

}  // namespace

std::string scale_number(double khz) {
  char text[32];
  if (khz > 1600.0) {
    std::snprintf(text, sizeof text, "%1.2f", khz / 1000.0);
  } else {
    std::snprintf(text, sizeof text, "%3.1f", khz);
  }
  return text;
}

int dial_colour(int colour) {
  switch (colour) {
    case 15:
    case 7:
    case 14:
    case 10:
    case 11:
      return 4;
    default:
      return 15;
  }
}

int zoom_segment(Chart& chart, Surface& surface, const LabelList& labels, int x) {
  DialView& view = chart.view;
  if (view.range == nullptr) return 0;
  const BandRange& plan = *view.range;
  const int count = plan.segment_count();
  int hit = -1;
  for (int i = 0; i < count; ++i) {
    const SegmentExtent& e = chart.extent(plan.number, i);
    if (e.x_left < x && x < e.x_right) {
      hit = i;
      break;
    }
  }
  if (hit < 0) return 0;

  const BandSegment& s = plan.segment(hit);
  view.segment_index = hit;
  view.zoomed = true;
  view.end_khz = s.end_khz;
  view.start_khz = s.start_khz;
  const int width = static_cast<int>(view.end_khz - view.start_khz);
  view.khz_per_pixel = 1.0;
  view.x_left = kDialCentre - width / 2;
  view.x_right = view.x_left + width;

  surface.set_colour(0);
  surface.fill_rect(kChartLeft, kChartTop, kChartRight, kChartBottom);
  surface.set_colour(s.colour);
  surface.fill_rect(view.x_left - 4, kChartTop, view.x_right + 4, kChartBottom);
  surface.set_colour(0);
  surface.frame_rect(view.x_left - 4, kChartTop, view.x_right + 4, kChartBottom);
  view.centre_y = kChartTop + (kChartBottom - kChartTop) / 2;

  const int colour = dial_colour(s.colour);
  surface.set_colour(colour);
  surface.move_to(view.x_left, view.centre_y);
  surface.line_to(view.x_right, view.centre_y);
  surface.move_to(view.x_left, view.centre_y + 1);
  surface.line_to(view.x_right, view.centre_y + 1);

  draw_name_field(surface, s.label);
  surface.set_colour(colour);
  draw_dial_scale(view, surface, labels, view.start_khz, view.end_khz);
  return 1;
}

int zoom_index(Chart& chart, Surface& surface, const LabelList& labels, int i) {
  const DialView& view = chart.view;
  if (view.range == nullptr || i < 0 || i >= view.segment_count) return 0;
  return zoom_segment(chart, surface, labels, chart.extent(view.range->number, i).x_left + 2);
}

void draw_dial_scale(const DialView& view, Surface& surface, const LabelList& labels,
                     double start_khz, double end_khz) {
  draw_label_marks(view, surface, labels, start_khz, end_khz);
  double f = start_khz;
  for (int x = view.x_left; x < view.x_right; ++x, f += view.khz_per_pixel) {
    const int d = x - view.x_left;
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
    if (label->first == f) {
      surface.move_to(x, view.centre_y);
      surface.line_to(x, view.centre_y + 10);
      draw_mark_name(surface, label->second, x, view.centre_y + 20,
                     {kChartLeft, kChartTop, kChartRight, kChartBottom});
      ++label;
    }
  }
}

void draw_arrow_buttons(Surface& surface) {
  surface.set_colour(14);
  surface.fill_rect(150, 194, 170, 214);
  surface.fill_rect(190, 194, 210, 214);

  surface.set_colour(4);
  surface.frame_rect(150, 194, 170, 214);
  surface.move_to(170, 196);
  surface.line_to(150, 204);
  surface.line_to(170, 212);
  surface.flood_fill(169, 204, 4);

  surface.frame_rect(190, 194, 210, 214);
  surface.move_to(190, 196);
  surface.line_to(210, 204);
  surface.line_to(190, 212);
  surface.flood_fill(191, 204, 4);

  surface.set_colour(14);
  surface.fill_rect(170, 194, 190, 214);
  surface.set_colour(4);
  surface.frame_rect(170, 194, 190, 214);
  surface.fill_ellipse(172, 196, 188, 212);
}

int hit_arrow_buttons(int x, int y) {
  if (!(194 < y && y < 214)) return 0;
  if (150 < x && x < 170) return static_cast<int>(ArrowHit::previous);
  if (190 < x && x < 210) return static_cast<int>(ArrowHit::next);
  if (170 < x && x < 190) return static_cast<int>(ArrowHit::current);
  return static_cast<int>(ArrowHit::none);
}

void arrow_action(Chart& chart, Surface& surface, const LabelList& labels, int hit) {
  DialView& view = chart.view;
  switch (static_cast<ArrowHit>(hit)) {
    case ArrowHit::previous:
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
  zoom_segment(chart, surface, labels, sample_x);
  pointer.set_position(press_x, press_y);
}

}  // namespace meridan
