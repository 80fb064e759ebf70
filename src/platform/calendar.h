// The calendar as every part of the system reckons with it: the day's hours and minutes, the
// week's days by their two-letter names, and the months by their names and longest lengths.
#pragma once

#include <array>
#include <string_view>

namespace meridan {

inline constexpr int kHoursPerDay = 24;
inline constexpr int kMinutesPerHour = 60;
inline constexpr int kMinutesPerDay = kHoursPerDay * kMinutesPerHour;
inline constexpr int kSecondsPerMinute = 60;

// Monday first: day 0 is Monday, day 6 Sunday.
inline constexpr int kDaysPerWeek = 7;
inline constexpr std::array<std::string_view, kDaysPerWeek> kWeekdayNames = {"Mo", "Tu", "We", "Th",
                                                                             "Fr", "Sa", "Su"};

inline constexpr int kMonthsPerYear = 12;
inline constexpr std::array<std::string_view, kMonthsPerYear> kMonthNames = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The most days each month has, February's in a leap year.
inline constexpr std::array<int, kMonthsPerYear> kMonthLengths = {31, 29, 31, 30, 31, 30,
                                                                  31, 31, 30, 31, 30, 31};
inline constexpr int kLongestMonth = 31;

// The hour of the day, 0-23, that `hours` hours after midnight of some day fall on; negative
// counts go back before it.
constexpr int hour_of_day(int hours) {
  return (hours % kHoursPerDay + kHoursPerDay) % kHoursPerDay;
}

}  // namespace meridan
