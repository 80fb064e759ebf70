// The band chart and dial in one include. The application owns one Chart (view, dial cursor,
// bar extents) and one TuningState; where and in which order a pass drives them is written
// once, in the application's pass (app/app.cpp), not here. In short:
//
//   The fixed screen draws the dial cursor strip, the fine-tune control and the arrow buttons
//   at the places dial_layout.h gives them.
//   Every pass not held by a prompt runs dial_tuning_step, then fine_tuning_step, with the
//   pointer's sample and the previous pass's; the first pass sends the frequency remembered
//   in slot F. The left press block then acts on the arrow buttons (hit_arrow_buttons,
//   arrow_action) and draws a range button's bar (draw_range_bar, which also ends a zoom).
//   Typed and found frequencies go through set_typed_frequency and are sent by the next
//   pass's dial tuning step; a frequency asked for over the network is sent at once with
//   send_slot_frequency. A right press zooms the segment under the pointer (right_press).
#pragma once

#include "dial/band_plan.h"
#include "dial/chart.h"
#include "dial/dial_layout.h"
#include "dial/range_bar.h"
#include "dial/tuning.h"
#include "dial/zoom.h"
