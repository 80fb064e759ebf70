// The program's own 8 x 8 font and draw_text, which draws every caption on the screen.
#pragma once

#include <string_view>

#include "screen/surface.h"

namespace meridan {

enum class Align { start = 1, centre = 2, end = 3 };
enum class Direction { horizontal = 0, vertical = 1 };

// Character code of the solid block, used to erase a field.
constexpr char kBlock = 8;

// One glyph with its top left pixel at (x, y), in the graphics colour, transparent.
void draw_glyph(Surface& surface, char c, int x, int y);

// Text anchored at (x, y) by its start, centre or end along the writing direction, centred
// across it. The line pattern is solid again afterwards.
void draw_text(Surface& surface, Align align, std::string_view text, int x, int y,
               Direction direction);

}  // namespace meridan
