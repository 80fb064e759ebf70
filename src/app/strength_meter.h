// The small strength bar on the strip of the main screen between the Freq and Time fields and
// the function keys: drawn only once a receiver has reported a strength.
#pragma once

#include "screen/rect.h"
#include "screen/surface.h"

namespace meridan {

// The strip no other part of the screen draws on.
inline constexpr Rect kStrengthStrip = {273, 314, 494, 326};

// Draws the bar for `db_over_s9` (S0 empty, S9+60 full); the surface's colour is left as it
// was.
void draw_strength_meter(Surface& surface, double db_over_s9);
// Blanks the strip, as the screen is before any strength was reported.
void clear_strength_meter(Surface& surface);

}  // namespace meridan
