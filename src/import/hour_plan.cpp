// Placing broadcasts into the hours of the day.
#include "import/hour_plan.h"

#include <algorithm>

#include "import/short_name.h"

namespace meridan {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// Monday 0 ... Sunday 6.
int weekday_of(const year_month_day& date) {
  return static_cast<int>(std::chrono::weekday(sys_days(date)).iso_encoding()) - 1;
}

bool has_day(const DayCode& code, int weekday) {
  return (code.weekdays >> weekday) & 1u;
}

int month_day_key(int month, int day) {
  return month * 100 + day;
}

// Start and Stop dates carry no year: a Start after the Stop spans the new year.
bool within_dates(const Broadcast& broadcast, const year_month_day& date) {
  const int key = month_day_key(static_cast<int>(static_cast<unsigned>(date.month())),
                                static_cast<int>(static_cast<unsigned>(date.day())));
  const auto key_of = [](const MonthDay& md) { return month_day_key(md.month, md.day); };
  const bool after_start = !broadcast.start_date || key >= key_of(*broadcast.start_date);
  const bool before_stop = !broadcast.stop_date || key <= key_of(*broadcast.stop_date);
  if (broadcast.start_date && broadcast.stop_date &&
      key_of(*broadcast.start_date) > key_of(*broadcast.stop_date)) {
    return after_start || before_stop;
  }
  return after_start && before_stop;
}

// Whether a broadcast starts on the day `offset` days from the filter's day (any day of the
// week when the filter has none).
bool starts_on(const Broadcast& broadcast, const DayFilter& filter, int offset) {
  const DayCode& code = broadcast.days;
  switch (filter.kind) {
    case DayFilter::Kind::any_day:
      return true;
    case DayFilter::Kind::weekday: {
      const int weekday = (filter.weekday + offset + kDaysPerWeek) % kDaysPerWeek;
      return (code.kind != DayKind::weekdays && code.kind != DayKind::nth_weekday) ||
             has_day(code, weekday);
    }
    case DayFilter::Kind::date:
      break;
  }
  const year_month_day date{sys_days(filter.date) + std::chrono::days(offset)};
  if (!within_dates(broadcast, date)) return false;
  const int day_of_month = static_cast<int>(static_cast<unsigned>(date.day()));
  switch (code.kind) {
    case DayKind::weekdays:
      return has_day(code, weekday_of(date));
    case DayKind::nth_weekday:
      return has_day(code, weekday_of(date)) && ((code.weeks >> ((day_of_month - 1) / 7)) & 1u);
    case DayKind::dated: {
      const MonthDay md{static_cast<int>(static_cast<unsigned>(date.month())), day_of_month};
      return std::find(code.dates.begin(), code.dates.end(), md) != code.dates.end();
    }
    case DayKind::irregular:
      return true;
  }
  return true;
}

}  // namespace

bool on_air_in_hour(const Broadcast& broadcast, int hour, const DayFilter& filter) {
  // The hour seen from the start of the broadcast's day: that day itself, or the day before
  // for a broadcast still on after midnight.
  for (const int offset : {0, -1}) {
    const int from = hour * 60 - offset * kMinutesPerDay;
    const int to = from + 60;
    if (broadcast.start_minute < to && from < broadcast.end_minute &&
        starts_on(broadcast, filter, offset)) {
      return true;
    }
  }
  return false;
}

std::array<HourLabels, kHoursPerDay> plan_hours(const std::vector<Broadcast>& broadcasts,
                                                const DayFilter& filter, int name_width) {
  struct Chosen {
    std::size_t index;
  };
  std::array<std::map<double, Chosen>, kHoursPerDay> chosen;
  std::array<HourLabels, kHoursPerDay> hours;
  for (std::size_t index = 0; index < broadcasts.size(); ++index) {
    const Broadcast& broadcast = broadcasts[index];
    for (int hour = 0; hour < kHoursPerDay; ++hour) {
      if (!on_air_in_hour(broadcast, hour, filter)) continue;
      const auto h = static_cast<std::size_t>(hour);
      const auto [slot, inserted] = chosen[h].try_emplace(broadcast.khz, Chosen{index});
      if (inserted) continue;
      ++hours[h].shared;
      // Earlier lines win ties, so only a strictly more regular broadcast takes over.
      if (broadcast.persistence < broadcasts[slot->second.index].persistence) {
        slot->second.index = index;
      }
    }
  }
  std::vector<std::string> names(broadcasts.size());
  std::vector<bool> named(broadcasts.size(), false);
  for (std::size_t h = 0; h < hours.size(); ++h) {
    for (const auto& [khz, pick] : chosen[h]) {
      if (!named[pick.index]) {
        const Broadcast& broadcast = broadcasts[pick.index];
        names[pick.index] = short_station_name(broadcast.station, name_width);
        if (names[pick.index].empty()) {
          names[pick.index] = short_station_name(broadcast.itu, name_width);
        }
        named[pick.index] = true;
      }
      hours[h].labels.emplace(khz, names[pick.index]);
    }
  }
  return hours;
}

}  // namespace meridan
