// A broadcast's status from its time and day codes at the clock's date and minute.
#include "stations/air_status.h"

#include <gtest/gtest.h>

namespace meridan {
namespace {

using std::chrono::year_month_day;
using namespace std::chrono_literals;

// Gives the minute of the day, the unit in which a ListMoment holds its time: at(14, 5) is 845.
// Nothing is range checked, so the callers keep to hours 0 to 23.
constexpr int at(int hours, int minutes) {
  return hours * 60 + minutes;
}

// 2026-01-01 is a Thursday, 2026-01-03 a Saturday.
constexpr year_month_day kThursday = 2026y / 1 / 1;
constexpr year_month_day kSaturday = 2026y / 1 / 3;

// Each row gives a time code, a day code and a moment. "Later" and "earlier" are for broadcasts
// that start or end within the clock's own hour: at 14:05 a 1430 start is later, but a 1500 start
// is off, just as one that ended at 1400 is.
TEST(AirStatus, TimesAndDays) {
  struct Case {
    const char* time;
    const char* days;
    year_month_day date;
    int minute;
    AirStatus status;
  };
  const Case cases[] = {
      {"1400-1500", "", kThursday, at(14, 5), AirStatus::on_air},
      {"1430-1500", "", kThursday, at(14, 5), AirStatus::later},  // starts later this hour
      {"1400-1457", "", kThursday, at(14, 58), AirStatus::earlier},
      {"1400-1415", "", kThursday, at(14, 15), AirStatus::earlier},  // the end is not on
      {"1400-1415", "", kThursday, at(14, 14), AirStatus::on_air},
      {"1300-1400", "", kThursday, at(14, 5), AirStatus::off},  // ended at the hour
      {"1500-1600", "", kThursday, at(14, 5), AirStatus::off},
      {"0000-2400", "", kThursday, at(23, 59), AirStatus::on_air},
      // Across midnight: on the start day's code.
      {"2300-0100", "", kThursday, at(0, 30), AirStatus::on_air},
      {"2300-0100", "", kThursday, at(23, 30), AirStatus::on_air},
      {"2300-0100", "", kThursday, at(1, 0), AirStatus::off},
      {"2330-0015", "", kThursday, at(0, 40), AirStatus::earlier},
      {"2300-0100", "Th", kThursday, at(23, 30), AirStatus::on_air},
      {"2300-0100", "Th", kThursday, at(0, 30), AirStatus::not_today},  // began Wednesday
      {"2300-0100", "We", kThursday, at(0, 30), AirStatus::on_air},
      {"2300-0100", "Fr", kThursday, at(0, 30), AirStatus::not_today},
      // An end at its start is a whole day.
      {"1200-1200", "", kThursday, at(3, 0), AirStatus::on_air},
      // Day codes.
      {"1400-1500", "Mo-Fr", kThursday, at(14, 5), AirStatus::on_air},
      {"1400-1500", "Mo-Fr", kSaturday, at(14, 5), AirStatus::not_today},
      {"1430-1500", "Sa,Su", kThursday, at(14, 5), AirStatus::not_today},
      {"1400-1415", "67", kSaturday, at(14, 30), AirStatus::earlier},
      {"1400-1500", "1.Th", kThursday, at(14, 5), AirStatus::on_air},  // first Thursday
      {"1400-1500", "2.Th", kThursday, at(14, 5), AirStatus::not_today},
      {"1400-1500", "1Jan", kThursday, at(14, 5), AirStatus::on_air},
      {"1400-1500", "24Dec", kThursday, at(14, 5), AirStatus::not_today},
      {"1400-1500", "3rd", kSaturday, at(14, 5), AirStatus::on_air},
      // Irregular days: maybe while the time says on; later and earlier as the time says.
      {"1400-1500", "irr", kThursday, at(14, 5), AirStatus::maybe},
      {"1400-1500", "alt", kSaturday, at(14, 5), AirStatus::maybe},
      {"1430-1500", "irr", kThursday, at(14, 5), AirStatus::later},
  };
  for (const Case& c : cases) {
    // The time is parsed apart from the call under test because it may come back empty, and
    // dereferencing an empty result is undefined. The ASSERT therefore ends the whole test at the
    // first unreadable time, while a wrong status only fails its own row and lets the loop go on.
    const auto time = parse_broadcast_time(c.time);
    ASSERT_TRUE(time) << c.time;
    // An empty day code places no limit on the day, so the rows with "" test the time alone.
    EXPECT_EQ(air_status(*time, parse_day_code(c.days), {c.date, c.minute}), c.status)
        << c.time << " " << c.days << " at " << c.minute;
  }
}

// The refused texts cover a missing end, a short end, colons, a start at 2400, a minute of 60, an
// end past 2400 and the letter O in place of a zero. 2400 is valid as an end only.
TEST(AirStatus, OnlyScheduleTimesRead) {
  for (const char* text : {"", "1400", "1400-150", "14:00-15:00", "2400-0100", "1460-1500",
                           "1400-2401", "14OO-1500"}) {
    EXPECT_FALSE(parse_broadcast_time(text)) << text;
  }
  const auto whole_day = parse_broadcast_time("0000-2400");
  ASSERT_TRUE(whole_day);
  EXPECT_EQ(whole_day->end, 1440);
  // An end that is not after its start gets a day added, so that the end is greater than the
  // start: 0100 is minute 60, and 60 + 1440 is 1500.
  const auto past_midnight = parse_broadcast_time("2300-0100");
  ASSERT_TRUE(past_midnight);
  EXPECT_EQ(past_midnight->end, 1500);
}

TEST(AirStatus, MinutesToTheNextStart) {
  const ListMoment now{kThursday, at(23, 30)};
  const DayCode every_day;
  // Looks 60 minutes ahead of 23:30. The parsed time is dereferenced unchecked, so pass only times
  // that parse.
  const auto in = [&](const char* time, const DayCode& days) {
    return minutes_to_start(*parse_broadcast_time(time), days, now, 60);
  };
  EXPECT_EQ(in("2345-0100", every_day), 15);
  // 30 minutes to midnight and 30 after it make 60, so the limit itself counts; 0031 would be 61
  // and gives nothing.
  EXPECT_EQ(in("0030-0100", every_day), 60);  // tomorrow's, within the hour
  EXPECT_EQ(in("0031-0100", every_day), std::nullopt);
  EXPECT_EQ(in("2330-0100", every_day), std::nullopt);             // started now: on the air
  // The day code is held against the date of the start, not of the clock: a 0000 start seen from
  // Thursday 23:30 falls on Friday, so "Th" gives nothing and "Fr" gives 30.
  EXPECT_EQ(in("0000-0100", parse_day_code("Th")), std::nullopt);  // Friday's is not on
  EXPECT_EQ(in("0000-0100", parse_day_code("Fr")), 30);
}

TEST(AirStatus, TheShiftedMomentMovesTheDateAcrossMidnight) {
  struct Case {
    int hours, minutes, shift;
    ListMoment moment;
  };
  // Each shift is in whole hours and may run past either end of the day. 23:30 plus 2 is 25:30,
  // which is 1:30 the next day; 1:00 less 3 is two hours before midnight, 22:00 on 31 December, so
  // the month and the year change as well.
  const Case cases[] = {
      {14, 5, 0, {kThursday, at(14, 5)}},       {23, 30, 2, {2026y / 1 / 2, at(1, 30)}},
      {1, 0, -3, {2025y / 12 / 31, at(22, 0)}}, {0, 0, -23, {2025y / 12 / 31, at(1, 0)}},
      {21, 10, 5, {2026y / 1 / 2, at(2, 10)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shifted_moment(kThursday, c.hours, c.minutes, c.shift), c.moment)
        << c.hours << ":" << c.minutes << " " << c.shift;
  }
}

}  // namespace
}  // namespace meridan
