// The headless clock: the date a script sets, and a monotonic count that follows the script's
// time of day forward, across midnight too.
#include <gtest/gtest.h>

#include "platform/headless.h"

namespace meridan {
namespace {

TEST(HeadlessClock, TheDateIsTheScriptsAndTheMonotonicCountOnlyGoesForward) {
  HeadlessPlatform platform;
  EXPECT_EQ(platform.today(), (CalendarDate{2026, 1, 1}));
  platform.set_date({2026, 12, 24});
  EXPECT_EQ(platform.today(), (CalendarDate{2026, 12, 24}));

  const std::int64_t start = platform.monotonic_ms();
  platform.set_time({23, 59, 58});
  EXPECT_EQ(platform.monotonic_ms() - start, ((23 * 60 + 59) * 60 + 58) * 1000LL);
  platform.set_time({0, 0, 1});  // the next day
  EXPECT_EQ(platform.monotonic_ms() - start, ((23 * 60 + 59) * 60 + 58 + 3) * 1000LL);
  platform.set_time({0, 0, 1});  // the same time again: no time passed
  EXPECT_EQ(platform.monotonic_ms() - start, ((23 * 60 + 59) * 60 + 58 + 3) * 1000LL);
}

}  // namespace
}  // namespace meridan
