// The Days field of a schedule line: which days of the week (or of the year) a broadcast is on.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/calendar.h"

namespace meridan {

struct MonthDay {
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  friend bool operator==(const MonthDay&, const MonthDay&) = default;
};

enum class DayKind {
  weekdays,     // on the days of `weekdays` every week ("", "Mo-Fr", "SaSu", "1245")
  nth_weekday,  // on the `weeks`-th such weekday of the month ("1.Sa", "2.,4.Su")
  dated,        // on the `dates` only ("24Dec", "5Apr", "24-26Dec")
  month_day,    // on days of every month ("18th", "1st,15th"): bit d-1 of `month_days`
  irregular,    // "irr", "alt", "Ram", "test", ...: the schedule cannot say which days
};

struct DayCode {
  DayKind kind = DayKind::weekdays;
  std::uint8_t weekdays = 0x7F;  // bit d for day d of kWeekdayNames (Monday 0)
  std::uint8_t weeks = 0;        // nth_weekday: bit n-1 for the n-th week of the month
  std::vector<MonthDay> dates;   // dated
  std::uint32_t month_days = 0;  // month_day
};

// A schedule's "hhmm" as minutes after midnight; 2400 only where `end_of_day` (a broadcast's
// end). Nothing for anything else.
std::optional<int> schedule_clock_minutes(std::string_view text, bool end_of_day);

// Reads the field; every text gives a code (what is not understood is irregular).
DayCode parse_day_code(std::string_view field);

// Whether a broadcast of this code is on the air on the date (irregular codes count as on).
bool day_code_on(const DayCode& code, const std::chrono::year_month_day& date);

// Monday 0 ... Sunday 6.
int weekday_of(const std::chrono::year_month_day& date);

// The weekday of a two-letter name ("Mo" ... "Su", any case), or nothing.
std::optional<int> weekday_from_name(std::string_view name);

}  // namespace meridan
