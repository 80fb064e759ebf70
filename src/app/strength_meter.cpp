// The strength bar's drawing.
#include "app/strength_meter.h"

#include <algorithm>

#include "scan/s_meter.h"
#include "screen/palette.h"

namespace meridan {

namespace {
// Up to S9 in green, the part over S9 in light red, on black, in a dark grey frame.
constexpr int kFrameColour = kDarkGrey;
constexpr int kBelowS9Colour = kLightGreen;
constexpr int kOverS9Colour = kLightRed;
}  // namespace

void draw_strength_meter(Surface& surface, double db_over_s9) {
  const int colour = surface.colour();
  const Rect& r = kStrengthStrip;
  surface.set_colour(kFrameColour);
  surface.frame_rect(r);
  surface.set_colour(kBlack);
  surface.fill_rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
  const int inner = r.right - r.left - 1;
  const int width = strength_bar_width(db_over_s9, inner);
  const int s9 = strength_bar_width(0.0, inner);
  if (width > 0) {
    surface.set_colour(kBelowS9Colour);
    surface.fill_rect(r.left + 1, r.top + 2, r.left + std::min(width, s9), r.bottom - 2);
  }
  if (width > s9) {
    surface.set_colour(kOverS9Colour);
    surface.fill_rect(r.left + 1 + s9, r.top + 2, r.left + width, r.bottom - 2);
  }
  surface.set_colour(colour);
}

void clear_strength_meter(Surface& surface) {
  const int colour = surface.colour();
  surface.set_colour(kBlack);
  surface.fill_rect(kStrengthStrip);
  surface.set_colour(colour);
}

}  // namespace meridan
