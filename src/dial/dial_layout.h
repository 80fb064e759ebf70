// Where the chart area and the controls around it lie on the screen, and their colours: each
// is described here once, and its drawing, its hit test and the start-up state read it.
#pragma once

#include <string_view>

#include "screen/palette.h"
#include "screen/rect.h"

namespace meridan {

// The chart area, which shows the bar of a range or one segment zoomed onto the dial.
inline constexpr Rect kChartArea = {6, 29, 634, 179};
// The bar's tuning surface and the colour the area is cleared to; the area's middle line,
// kChartArea.centre_y(), is where two-tone pieces change colour and labels are centred.
inline constexpr Rect kBarArea = {10, kChartArea.top, 630, kChartArea.bottom};
static_assert(kChartArea.centre_y() == 104);
constexpr int kChartBackground = kBlack;
constexpr int kPieceFrame = kBlack;

// The segment's name under the chart, right of the fine-tune offset box.
constexpr int kNameFieldX = 490;
constexpr int kNameFieldY = 204;
constexpr int kNameFieldCells = 18;
constexpr int kNameFieldColour = kYellow;

// The blue strip above the chart where a yellow line marks the column last tuned; it starts
// on the bar's first column.
struct CursorStrip {
  Rect box;
  int line_top;
  int line_bottom;
  int fill;
  int frame;
  int line;
  int start_x;
};
inline constexpr CursorStrip kDialCursorStrip = {
    .box = {9, 8, 630, 28},
    .line_top = 9,
    .line_bottom = 26,
    .fill = kBlue,
    .frame = kYellow,
    .line = kYellow,
    .start_x = kBarArea.left,
};

// The fine-tune control under the chart: a strip where its cursor line moves (its middle
// column is no offset, where the line starts), the caption box below it that tunes, and the
// offset box.
struct FineTuneLayout {
  Rect strip;
  Rect caption_box;
  std::string_view caption;
  Rect offset_box;
  int face;
  int ink;  // frames, caption and cursor line
  int offset_fill;
  int offset_text;
  int offset_frame;
};
inline constexpr FineTuneLayout kFineTune = {
    .strip = {220, 184, 420, 204},
    .caption_box = {220, 204, 420, 224},
    .caption = "Fine Tune 10 Hz inc.",
    .offset_box = {430, 184, 480, 224},
    .face = kBrown,
    .ink = kYellow,
    .offset_fill = kBlack,
    .offset_text = kWhite,
    .offset_frame = kBrown,
};
constexpr int kFineCentre = kFineTune.strip.centre_x();

// The three buttons left of the fine-tune control: previous segment, current, next.
struct ArrowButtons {
  Rect previous;
  Rect current;
  Rect next;
  int face;
  int ink;
};
inline constexpr ArrowButtons kArrowButtons = {
    .previous = {150, 194, 170, 214},
    .current = {170, 194, 190, 214},
    .next = {190, 194, 210, 214},
    .face = kYellow,
    .ink = kRed,
};

}  // namespace meridan
