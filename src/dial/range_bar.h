// The range bar (one range of the plan at 10 kHz per pixel) and the dial cursor above it.
#pragma once

#include "dial/chart.h"
#include "screen/surface.h"

namespace meridan {

enum class Repaint { no, yes };

// Draws range 1..6 as the bar, writes its segments' extents and resets the view to the bar.
// Any other number draws nothing.
void draw_range_bar(Chart& chart, Surface& surface, int range);

// Moves the dial cursor line to column x; the strip is repainted first when asked, and
// otherwise on every sixth call.
void draw_dial_cursor(Chart& chart, Surface& surface, int x, Repaint repaint);

// Label colour on the bar: red on light grey, yellow and white, white on the rest. Unlike
// caption_colour, the light green and light cyan pieces keep white labels.
int bar_label_colour(int colour);

}  // namespace meridan
