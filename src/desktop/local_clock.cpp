// Local time of day through localtime_r, so the time zone and summer time are the system's.
#include "desktop/local_clock.h"

#include <time.h>

namespace meridan {

TimeOfDay LocalClock::now() {
  const time_t seconds = time(nullptr);
  tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return TimeOfDay{};
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace meridan
