// Local time of day through localtime_r, so the time zone and summer time are the system's.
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

}  // namespace meridan
