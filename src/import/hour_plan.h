// Which broadcasts are on the air in each hour of the day, and the one label each frequency
// gets in that hour.
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "import/schedule.h"
#include "platform/calendar.h"

namespace meridan {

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
// the nth-weekday, dated and day-of-month codes and the Start and Stop dates are honoured.
bool on_air_in_hour(const Broadcast& broadcast, int hour, const DayFilter& filter);

struct HourLabels {
  std::map<double, std::string> labels;    // kHz -> short name
  std::map<double, std::size_t> named_by;  // kHz -> index of the broadcast that names it
};

// A station that did not get its own short name, because another station on the air in the
// same hour already has it.
struct NameChoice {
  std::string station;
  std::string wanted;  // the short name the rules give
  std::string chosen;  // the distinct one it got
  std::string holder;  // the station that has `wanted`
};

struct ImportPlan {
  std::array<HourLabels, kHoursPerDay> hours;
  std::vector<NameChoice> choices;
  int shared = 0;  // broadcasts that met another on the same frequency in some hour
};

// For each UTC hour, one label per frequency: of the broadcasts on one frequency, the most
// regular (lowest P, a missing P counting last) gives its name, and of equally regular ones
// the first in the file. A broadcast whose short name is empty takes its ITU code. A station
// (the same words in the Station column, or one well-known broadcaster) has one name in
// every hour; when two stations on the air in one hour would share a name, the one that
// comes later in the file gets a distinct one: its name with its end replaced by a digit
// 2-9 (a letter from A after a name ending in a digit).
ImportPlan plan_import(const std::vector<Broadcast>& broadcasts, const DayFilter& filter,
                       int name_width);

// The labels of plan_import alone.
std::array<HourLabels, kHoursPerDay> plan_hours(const std::vector<Broadcast>& broadcasts,
                                                const DayFilter& filter, int name_width);

}  // namespace meridan
