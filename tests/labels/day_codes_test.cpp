// Reading the Days field.
#include "labels/day_codes.h"

#include <gtest/gtest.h>

namespace meridan {
namespace {

// Checks which DayKind parse_day_code gives a Days field and which members of DayCode it fills.
// Weekdays are a bit mask with Monday lowest, and weeks and days of the month are masks too, while
// dated codes become a list of month and day pairs. Text that fits none of these forms comes back
// as irregular.
constexpr std::uint8_t kMo = 1, kTu = 2, kWe = 4, kTh = 8, kFr = 16, kSa = 32, kSu = 64;

TEST(DayCodes, WeekdayListsRangesAndDigits) {
  struct Case {
    const char* field;
    std::uint8_t days;
  };
  // An empty or blank field means the whole week, 0x7F. Digits count from Monday as 1, so 1245
  // gives 1 + 2 + 8 + 16 = 27.
  const Case cases[] = {
      {"", 0x7F},
      {"  ", 0x7F},
      {"Mo", kMo},
      {"Mo-Fr", kMo | kTu | kWe | kTh | kFr},
      {"Sa-Mo", kSa | kSu | kMo},  // wraps over the week's end
      {"Sa,Su", kSa | kSu},
      {"SaSu", kSa | kSu},
      {"MoWeFr", kMo | kWe | kFr},
      {"Tu-Th,Su", kTu | kWe | kTh | kSu},
      {"1245", kMo | kTu | kTh | kFr},
      {"7", kSu},
      {"su", kSu},
  };
  for (const Case& c : cases) {
    const DayCode code = parse_day_code(c.field);
    EXPECT_EQ(code.kind, DayKind::weekdays) << c.field;
    EXPECT_EQ(code.weekdays, c.days) << c.field;
  }
}

TEST(DayCodes, NthWeekdayAndDatedCodes) {
  const DayCode first_saturday = parse_day_code("1.Sa");
  EXPECT_EQ(first_saturday.kind, DayKind::nth_weekday);
  EXPECT_EQ(first_saturday.weekdays, kSa);
  EXPECT_EQ(first_saturday.weeks, 1);
  // Week n sets bit n - 1, so weeks 2 and 4 give 2 + 8 = 10.
  EXPECT_EQ(parse_day_code("2.,4.Su").weeks, 2 | 8);

  const DayCode christmas_eve = parse_day_code("24Dec");
  EXPECT_EQ(christmas_eve.kind, DayKind::dated);
  EXPECT_EQ(christmas_eve.dates, (std::vector<MonthDay>{{12, 24}}));
  EXPECT_EQ(parse_day_code("5Apr").dates, (std::vector<MonthDay>{{4, 5}}));
  EXPECT_EQ(parse_day_code("24-26Dec").dates,
            (std::vector<MonthDay>{{12, 24}, {12, 25}, {12, 26}}));
  // The month is written once, after the last day, and holds for the days before it.
  EXPECT_EQ(parse_day_code("1,15May").dates, (std::vector<MonthDay>{{5, 1}, {5, 15}}));
}

TEST(DayCodes, DaysOfTheMonth) {
  const DayCode code = parse_day_code("18th");
  EXPECT_EQ(code.kind, DayKind::month_day);
  EXPECT_EQ(code.month_days, 1u << 17);
  EXPECT_EQ(parse_day_code("1st,15th").month_days, (1u << 0) | (1u << 14));
  EXPECT_EQ(parse_day_code("2nd").month_days, 1u << 1);
  EXPECT_EQ(parse_day_code("23RD").month_days, 1u << 22);
  // A bare 18 lacks its suffix, and 8 is no weekday digit either.
  for (const char* field : {"32nd", "0th", "18", "18tx", "123rd"}) {
    EXPECT_EQ(parse_day_code(field).kind, DayKind::irregular) << field;
  }
}

TEST(DayCodes, AnythingElseIsIrregular) {
  // One unreadable part spoils the whole field, as in "Mo-Fr irr", and 31Feb fails because
  // February has no such day.
  for (const char* field : {"irr", "alt", "Ram", "test", "Mo-Fr irr", "8", "32Dec", "0.Sa", "Mo-",
                            "Xx", "31Feb", "Fr-"}) {
    EXPECT_EQ(parse_day_code(field).kind, DayKind::irregular) << field;
  }
}

}  // namespace
}  // namespace meridan
