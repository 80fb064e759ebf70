// Which broadcasts are on the air in each hour of the day, and the one label each frequency
// gets in that hour.
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "import/schedule.h"

namespace meridan {

constexpr int kHoursPerDay = 24;

// The days an import is for: any day, one weekday (every week), or one date.
struct DayFilter {
  enum class Kind { any_day, weekday, date };
  Kind kind = Kind::any_day;
  int weekday = 0;                     // Monday 0 ... Sunday 6, for Kind::weekday
  std::chrono::year_month_day date{};  // for Kind::date
};

// Whether the broadcast is on the air during any part of [hour:00, hour+1:00) UTC on a day
// of the filter. A broadcast that runs past midnight is on the next day after midnight.
// Irregular day codes count as on, dated ones too unless the filter is a date; with a date
// the nth-weekday and dated codes and the Start and Stop dates are honoured.
bool on_air_in_hour(const Broadcast& broadcast, int hour, const DayFilter& filter);

struct HourLabels {
  std::map<double, std::string> labels;  // kHz -> short name
  int shared = 0;  // broadcasts that met another on the same frequency in this hour
};

// For each UTC hour, one label per frequency: of the broadcasts on one frequency, the most
// regular (lowest P, a missing P counting last) gives its name, and of equally regular ones
// the first in the file. A broadcast whose short name is empty takes its ITU code.
std::array<HourLabels, kHoursPerDay> plan_hours(const std::vector<Broadcast>& broadcasts,
                                                const DayFilter& filter, int name_width);

}  // namespace meridan
