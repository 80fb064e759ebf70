// The logged reception's moment: the clock's shifted time on the day the shift moves it to.
#include "app/reception_prompt.h"

#include <gtest/gtest.h>

#include <array>

namespace meridan {
namespace {

TEST(ReceptionTime, TheShiftCarriesTheDateAcrossMidnightMonthsAndYears) {
  struct Case {
    TimeOfDay time;
    CalendarDate date;
    int timeshift;
    UtcTime want;
  };
  const Case cases[] = {
      {{18, 5, 9}, {2026, 12, 25}, 0, {2026, 12, 25, 18, 5, 9}},
      {{1, 30, 0}, {2026, 12, 26}, -2, {2026, 12, 25, 23, 30, 0}},
      {{23, 0, 0}, {2026, 12, 31}, 1, {2027, 1, 1, 0, 0, 0}},
      {{0, 15, 0}, {2026, 1, 1}, -1, {2025, 12, 31, 23, 15, 0}},
      {{22, 0, 0}, {2028, 2, 28}, 5, {2028, 2, 29, 3, 0, 0}},  // a leap year
      {{22, 0, 0}, {2026, 2, 28}, 5, {2026, 3, 1, 3, 0, 0}},
      {{0, 0, 0}, {2026, 3, 1}, -23, {2026, 2, 28, 1, 0, 0}},
      // A shift of a day or more is reduced first, as the clock reduces it.
      {{10, 0, 0}, {2026, 6, 1}, 25, {2026, 6, 1, 11, 0, 0}},
      {{0, 30, 0}, {2026, 6, 1}, -49, {2026, 5, 31, 23, 30, 0}},
  };
  for (const Case& c : cases) {
    const UtcTime got = shifted_utc(c.time, c.date, c.timeshift);
    EXPECT_EQ((std::array{got.year, got.month, got.day, got.hour, got.minute, got.second}),
              (std::array{c.want.year, c.want.month, c.want.day, c.want.hour, c.want.minute,
                          c.want.second}))
        << c.date.year << "-" << c.date.month << "-" << c.date.day << " " << c.time.hours
        << " shift " << c.timeshift;
  }
}

}  // namespace
}  // namespace meridan
