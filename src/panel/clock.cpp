// The shifted clock and its hourly database change.
#include "panel/clock.h"

#include <cstdio>

#include "platform/calendar.h"
#include "screen/layout.h"

namespace meridan {

int shift_hour(int hour, int timeshift) {
  // The shift is reduced first, so that no shift overflows the sum.
  return hour_of_day(hour + timeshift % kHoursPerDay);
}

void update_clock(ClockState& clock, const TimeOfDay& now, int timeshift, const PassContext& pass,
                  Surface& surface, Switches& switches, SwitchTargets& targets) {
  char time_now[32];
  std::snprintf(time_now, sizeof time_now, "%02d:%02d:%02d", now.hours, now.minutes, now.seconds);
  if (clock.time_before == time_now) return;

  const int shifted = shift_hour(now.hours, timeshift);
  char shown[40];
  std::snprintf(shown, sizeof shown, "%02d:%02d:%02d", shifted, now.minutes, now.seconds);
  show_time_field(surface, shown);
  clock.time_before = time_now;
  clock.shifted_hour = shifted;

  if (clock.shifted_hour != clock.hour_acted_on && switches.auto_database && !pass.initial_pass) {
    apply_switches(switches, clock.shifted_hour, surface, targets);
    clock.hour_acted_on = clock.shifted_hour;
  }
}

}  // namespace meridan
