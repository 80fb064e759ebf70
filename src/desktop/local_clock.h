// The time of day from the system's local time.
#pragma once

#include "platform/platform.h"

namespace meridan {

class LocalClock final : public Clock {
 public:
  TimeOfDay now() override;
};

}  // namespace meridan
