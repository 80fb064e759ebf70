// The clock in the frequency box: the time of day with its hour shifted, and the automatic
// change of label database at each new shifted hour.
#pragma once

#include <string>

#include "panel/toggle_switch.h"
#include "platform/platform.h"
#include "screen/pass_context.h"
#include "screen/surface.h"

namespace meridan {

constexpr int kNoHour = -1;  // equals no hour

struct ClockState {
  std::string time_before;  // HH:MM:SS of the last call that changed anything; "" at first
  int shifted_hour = 0;     // hour of the shown time, 0-23: the database number
  int hour_acted_on = kNoHour;
};

// The hour moved by the shift. A shift beyond +-23 hours is first reduced modulo 24, so the
// result is always 0-23.
int shift_hour(int hour, int timeshift);

// Called at the start of every pass. Nothing happens while the time string is unchanged;
// otherwise the Time field shows the shifted time and, after the first pass, a new shifted
// hour re-applies the switches while auto_database is on.
void update_clock(ClockState& clock, const TimeOfDay& now, int timeshift, const PassContext& pass,
                  Surface& surface, Switches& switches, SwitchTargets& targets);

}  // namespace meridan
