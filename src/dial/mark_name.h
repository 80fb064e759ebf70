// A label mark's name on the dial, drawn like draw_text but clipped to the chart area, so that a
// long name (a hand-written one, or an import's) never reaches the fine-tune strip, the
// channel panel or the frames.
#pragma once

#include <string_view>

#include "screen/rect.h"
#include "screen/surface.h"

namespace meridan {

// The name drawn vertically, one character below the other, centred on column x with the
// first character's top at y, in the graphics colour; the pixels outside `clip` are left as
// they are (the dial clips to the chart area). Inside the clip the pixels are exactly those
// draw_text paints.
void draw_mark_name(Surface& surface, std::string_view name, int x, int y, const Rect& clip);

}  // namespace meridan
