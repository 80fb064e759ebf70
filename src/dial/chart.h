// The run's records of the chart area: DialView, the dial cursor and the bar extents that each
// drawing of a range writes back.
#pragma once

#include <array>

#include "dial/band_plan.h"
#include "dial/dial_layout.h"
#include "screen/rect.h"

namespace meridan {

// The one view state of the chart area: the bar of a range, or one of its segments zoomed
// onto the dial. Before any range is drawn every field is zero, an empty tuning surface.
struct DialView {
  // The tuning surface: its columns from the first scale column (x_left) to the last, and the
  // chart's rows.
  int x_left = 0;
  int x_right = 0;
  int y_top = 0;
  int y_bottom = 0;
  double start_khz = 0.0;  // frequency of column x_left
  double end_khz = 0.0;
  double khz_per_pixel = 0.0;
  int centre_y = 0;
  const BandRange* range = nullptr;  // the range last drawn as the bar
  int segment_count = 0;
  int segment_index = 0;
  bool zoomed = false;

  constexpr Rect area() const { return {x_left, y_top, x_right, y_bottom}; }
  constexpr void set_area(const Rect& r) {
    x_left = r.left;
    y_top = r.top;
    x_right = r.right;
    y_bottom = r.bottom;
  }
};

// The yellow line in the blue strip above the chart that marks the column last tuned.
struct DialCursor {
  int dial_cursor_x = kDialCursorStrip.start_x;
  int cursor_repaint_count = 0;  // calls since the strip was last repainted
};

// Where a segment's piece of the bar lies; 0, 0 until its range is first drawn.
struct SegmentExtent {
  int x_left = 0;
  int x_right = 0;
  // Only the columns between the ends count, as for every control.
  constexpr bool strictly_contains(int x) const { return x_left < x && x < x_right; }
  bool operator==(const SegmentExtent&) const = default;
};

// The extents from the last drawing of each range, kept apart from the constant plan.
using BarExtents = std::array<std::array<SegmentExtent, kMaxSegments>, kRangeCount>;

struct Chart {
  DialView view;
  DialCursor cursor;
  BarExtents extents{};

  // Extent of segment i of the given range (1..6).
  SegmentExtent& extent(int range, int i) {
    return extents[static_cast<std::size_t>(range - 1)][static_cast<std::size_t>(i)];
  }
  const SegmentExtent& extent(int range, int i) const {
    return extents[static_cast<std::size_t>(range - 1)][static_cast<std::size_t>(i)];
  }
};

}  // namespace meridan
