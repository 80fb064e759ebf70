// The time of day from the system's local time.
#pragma once

#include "platform/platform.h"

namespace meridan {

class LocalClock final : public Clock {
 public:
  TimeOfDay now() override;
  CalendarDate today() override;
  std::int64_t monotonic_ms() override;
};

}  // namespace meridan
