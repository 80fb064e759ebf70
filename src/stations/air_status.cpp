// Telling a broadcast's status from its time and days.
#include "stations/air_status.h"

#include "platform/calendar.h"

namespace meridan {

namespace {

std::chrono::year_month_day day_after(const std::chrono::year_month_day& date, int days) {
  return std::chrono::year_month_day{std::chrono::sys_days(date) + std::chrono::days(days)};
}

bool on_day(const DayCode& days, const ListMoment& now, int offset) {
  return day_code_on(days, day_after(now.date, offset));
}

}  // namespace

ListMoment shifted_moment(const std::chrono::year_month_day& date, int hours, int minutes,
                          int time_shift) {
  const int minute = (hours + time_shift) * kMinutesPerHour + minutes;
  // Whole days before or after the date (floor division, for a shift back past midnight).
  const int days =
      minute >= 0 ? minute / kMinutesPerDay : -((-minute + kMinutesPerDay - 1) / kMinutesPerDay);
  return {day_after(date, days), minute - days * kMinutesPerDay};
}

std::optional<BroadcastTime> parse_broadcast_time(std::string_view text) {
  if (text.size() != 9 || text[4] != '-') return std::nullopt;
  const auto start = schedule_clock_minutes(text.substr(0, 4), false);
  const auto end = schedule_clock_minutes(text.substr(5), true);
  if (!start || !end) return std::nullopt;
  return BroadcastTime{*start, *end > *start ? *end : *end + kMinutesPerDay};
}

AirStatus air_status(const BroadcastTime& time, const DayCode& days, const ListMoment& now) {
  const int hour_start = now.minute / kMinutesPerHour * kMinutesPerHour;
  const int hour_end = hour_start + kMinutesPerHour;
  bool today_rules_out = false;
  // The showing that started today (offset 0) and the one that started yesterday and may run
  // on past midnight (offset -1), on the clock of today.
  for (const int offset : {0, -1}) {
    const int start = time.start + offset * kMinutesPerDay;
    const int end = time.end + offset * kMinutesPerDay;
    if (start <= now.minute && now.minute < end) {
      if (on_day(days, now, offset)) {
        return days.kind == DayKind::irregular ? AirStatus::maybe : AirStatus::on_air;
      }
      today_rules_out = true;
    }
  }
  if (now.minute < time.start && time.start < hour_end) {
    if (on_day(days, now, 0)) return AirStatus::later;
    today_rules_out = true;
  }
  for (const int offset : {0, -1}) {
    const int end = time.end + offset * kMinutesPerDay;
    if (hour_start < end && end <= now.minute) {
      if (on_day(days, now, offset)) return AirStatus::earlier;
      today_rules_out = true;
    }
  }
  return today_rules_out ? AirStatus::not_today : AirStatus::off;
}

std::optional<int> minutes_to_start(const BroadcastTime& time, const DayCode& days,
                                    const ListMoment& now, int within) {
  // Today's start, or tomorrow's when the hour ahead runs past midnight.
  for (const int offset : {0, 1}) {
    const int wait = time.start + offset * kMinutesPerDay - now.minute;
    if (wait >= 1 && wait <= within && on_day(days, now, offset)) return wait;
  }
  return std::nullopt;
}

}  // namespace meridan
