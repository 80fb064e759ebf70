// The band chart and dial in one include, and how a pass of the main loop drives them.
//
// The application owns one Chart (view, dial cursor, bar extents) and one TuningState.
//
// Screen set-up:
//   draw_dial_cursor(chart, surface, 10, Repaint::yes);
//   draw_fine_tune(tuning, surface, 320, Full::yes);
//   draw_arrow_buttons(surface);
//
// Each pass, after reading `sample` (previous = last pass's sample, 0/0/0 at first):
//   dial_tuning_step(chart, tuning, link, surface, sample, previous, initial_pass);
//   fine_tuning_step(tuning, link, surface, sample, previous, initial_pass);
//   previous = sample;
//   left press block (count > 0 or initial_pass):
//     ... switches ...
//     arrow_action(chart, surface, labels, hit_arrow_buttons(sample.x, sample.y));
//     ... memory channels ...
//     range button k of 1..6: chart.view.zoomed = false; draw_range_bar(chart, surface, k);
//     function key "Set Freq": prompt_input(...reply); set_typed_frequency(tuning,
//       link.memory(), surface, reply);   // the next pass's dial tuning step sends it
//     "SEARCH"/"SRCH NEXT" found: set_typed_frequency with the label's frequency text
//     "Dial Mark": store at tuning.dial_khz; if chart.view.zoomed:
//       zoom_index(chart, surface, labels, chart.view.segment_index);
//   right press (count > 0):
//     right_press(chart, surface, pointer, labels, sample.x, press.x, press.y);
#pragma once

#include "dial/band_plan.h"
#include "dial/chart.h"
#include "dial/range_bar.h"
#include "dial/tuning.h"
#include "dial/zoom.h"
