// Zooming a band segment onto the dial: the dial and its scale, the label marks, and the
// three arrow buttons under the chart.
#pragma once

#include <string>

#include "dial/chart.h"
#include "labels/label_list.h"
#include "screen/pointer.h"
#include "screen/surface.h"

namespace meridan {

// Zooms the segment whose bar piece holds column x strictly inside it (looked up by the bar
// extents of the range last drawn, also while the dial is shown). True when a segment was
// zoomed, false when none was hit (nothing drawn, the view unchanged).
bool zoom_segment(Chart& chart, Surface& surface, const LabelList& labels, int x);

// Zooms segment i of the range last drawn (column x_left + 2 of its bar piece).
bool zoom_index(Chart& chart, Surface& surface, const LabelList& labels, int i);

// A scale number: MHz "%1.2f" above kMhzAboveKhz, else kHz "%3.1f".
std::string scale_number(double khz);

// The label marks, then the ticks and numbers of the dial, in the graphics colour in force.
void draw_dial_scale(const DialView& view, Surface& surface, const LabelList& labels,
                     double start_khz, double end_khz);

// A tick and the name of every label whose frequency is that of a dial column from start
// to end (column x_right excluded), hanging below the centre line, each name clipped to the
// chart area. Nothing while the list has errors or is empty. A label between two columns'
// frequencies is passed over.
void draw_label_marks(const DialView& view, Surface& surface, const LabelList& labels,
                      double start_khz, double end_khz);

enum class ArrowHit { none = 0, previous = 1, next = 2, current = 3 };

void draw_arrow_buttons(Surface& surface);
// 1 left arrow, 2 right arrow, 3 centre button, 0 none (borders hit nothing).
int hit_arrow_buttons(int x, int y);
// Acts on a hit of the arrow buttons: previous, next or current segment of the range.
void arrow_action(Chart& chart, Surface& surface, const LabelList& labels, int hit);

// A right press: park the pointer, zoom by the sample's column, return to the press.
void right_press(Chart& chart, Surface& surface, Pointer& pointer, const LabelList& labels,
                 int sample_x, int press_x, int press_y);

}  // namespace meridan
