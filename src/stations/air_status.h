// Whether a scheduled broadcast is on the air at a moment: from its time ("hhmm-hhmm" UTC) and
// its day codes, at the clock's shifted date and minute (taken as UTC, as the import does).
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "labels/day_codes.h"

namespace meridan {

// The moment the list's status is for: the clock's shifted date and minute of the day.
struct ListMoment {
  std::chrono::year_month_day date{std::chrono::year(2026), std::chrono::month(1),
                                   std::chrono::day(1)};
  int minute = 0;  // 0-1439
  friend bool operator==(const ListMoment&, const ListMoment&) = default;
};

// The moment of the clock's shifted time: the platform's date and time of day with the hours
// of the time shift added, the date moving with them across midnight.
ListMoment shifted_moment(const std::chrono::year_month_day& date, int hours, int minutes,
                          int time_shift);

enum class AirStatus {
  unknown,    // no schedule time (a label typed with Dial Mark, or from a user's file)
  on_air,     // on now
  maybe,      // on now by the time, on irregular days ("irr", "alt", ...)
  later,      // starts later in this hour
  earlier,    // ended earlier in this hour
  not_today,  // on the air in this hour by the time, but not on this day
  off,        // not on the air at all in this hour
};

// "hhmm-hhmm": start and end in minutes after midnight, the end after the start (an end at or
// before the start runs on past midnight, up to 1440 minutes later). Nothing for other text.
struct BroadcastTime {
  int start = 0;
  int end = 0;
};
std::optional<BroadcastTime> parse_broadcast_time(std::string_view text);

// A broadcast past midnight is on its start day's code: at 00:30 a 2300-0100 broadcast is on
// if it was on yesterday. On and maybe win over later, later over earlier, earlier over not
// today.
AirStatus air_status(const BroadcastTime& time, const DayCode& days, const ListMoment& now);

// Minutes from now to the broadcast's next start within `within` minutes (1..within) on a day
// its code allows; nothing when it does not start in that time.
std::optional<int> minutes_to_start(const BroadcastTime& time, const DayCode& days,
                                    const ListMoment& now, int within);

}  // namespace meridan
