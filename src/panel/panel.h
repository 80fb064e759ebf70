// The control panel as the application sees it: button groups, toggle switches, memory
// channels and the clock.
//
// How the main loop drives it (records live in the application object, handed by reference):
//
//   Start-up, reading the configuration:
//     preset_agc_state(switches, line)        for a G line
//     preset_attenuator_state(switches, line) for an A line
//     preset_selection(modes, line)           for a D line
//     preset_selection(bandwidths, line)      for a B line
//   Start-up, drawing the fixed screen (after the fine-tune strip and the arrow buttons):
//     draw_mcm_selector(surface);
//     draw_channel_panel(surface, channels, 20, 239);
//   Start-up, after the pointer is set up:
//     draw_button_group(surface, ranges);     // ranges = range_group(), and so on
//     draw_button_group(surface, modes);
//     draw_button_group(surface, bandwidths);
//     draw_button_group(surface, function_keys);
//     draw_switches(surface, switches);
//
//   Every pass, first of all:
//     update_clock(clock, platform.clock.now(), settings.timeshift, initial_pass, surface,
//                  switches, targets);        // targets = {link, select_database}
//   Left press block (count > 0 or initial_pass), x, y = last left press:
//     if (initial_pass) apply_switches(switches, clock.shifted_hour, surface, targets);
//     else click_switch(switches, x, y, surface, targets);
//     ... arrow buttons ...
//     hit_mcm_selector(channels, x, y, initial_pass, surface, pointer);  // sets mcm_mode
//     if (!initial_pass) n = hit_channel_panel(channels, x, y);
//       n != -1: channel_press_action(channels, n, link, surface);
//     k = button_group_hit(ranges, x, y, initial_pass, surface, pointer);
//       1-6: range bar k; kExitButton: exit_program
//     k = button_group_hit(modes, ...);       k != -1: link.send_command(button_command(modes, k))
//     k = button_group_hit(bandwidths, ...);  likewise
//     k = button_group_hit(function_keys, ...);  -1 on the first pass; kChanSto:
//       prompt "Input Memory Channel", store_channel(link, reply_integer(reply));
//       kChanRec: prompt "Recal Memory Number", recall_channel(link, reply_integer(reply)).
#pragma once

#include "panel/button_group.h"
#include "panel/clock.h"
#include "panel/memory_channels.h"
#include "panel/toggle_switch.h"
