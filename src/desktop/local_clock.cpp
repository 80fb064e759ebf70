// Local time of day and date through localtime_r, so the time zone and summer time are the
// system's; and the system's monotonic clock.
#include "desktop/local_clock.h"

#include <time.h>

namespace meridan {

TimeOfDay LocalClock::now() {
  // The same clock the idle wait counts to the next second by: time() may read a coarser
  // clock that, just after the wait ends, still shows the second before, and the field would
  // then change a whole second late.
  timespec wall{};
  clock_gettime(CLOCK_REALTIME, &wall);
  const time_t seconds = wall.tv_sec;
  tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return TimeOfDay{};
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
}

CalendarDate LocalClock::today() {
  timespec wall{};
  clock_gettime(CLOCK_REALTIME, &wall);
  const time_t seconds = wall.tv_sec;
  tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return CalendarDate{};
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::int64_t LocalClock::monotonic_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace meridan
