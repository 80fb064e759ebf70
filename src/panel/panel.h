// The control panel as the application sees it: button groups, toggle switches, memory
// channels and the clock. The records live in the application object and are handed by
// reference; where and in which order a pass drives them is written once, in the
// application's pass (app/app.cpp), not here. In short:
//
//   Reading the configuration presets the AGC and attenuator switches and the mode and
//   bandwidth selections (preset_agc_state, preset_attenuator_state, preset_selection).
//   The fixed screen draws the MCM selector and the channel panel, and once the pointer is
//   set up the four button groups and the switches.
//   Every pass not held by a prompt starts with update_clock. Its left press block (a press,
//   or the first pass, which takes the pointer's position) applies or clicks the switches,
//   then hit_mcm_selector, hit_channel_panel (not on the first pass) and button_group_hit for
//   ranges, modes, bandwidths and function keys in that order. A function key that asks for
//   a line opens a prompt; its action (store_channel, recall_channel, ...) runs in the pass
//   in which the line is entered.
#pragma once

#include "panel/button_group.h"
#include "panel/clock.h"
#include "panel/memory_channels.h"
#include "panel/toggle_switch.h"
