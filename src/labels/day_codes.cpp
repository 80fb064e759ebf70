// Reading the day codes of a schedule line.
#include "labels/day_codes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace meridan {

namespace {

// The cast comes first because std::toupper is undefined for a negative char, which a byte above
// 0x7F can be where char is signed.
char upper(char ch) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
}

// The same letters in either case.
bool same_letters(std::string_view text, std::string_view name) {
  if (text.size() != name.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (upper(text[i]) != upper(name[i])) return false;
  }
  return true;
}

bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

std::uint8_t day_bit(int day) {
  return static_cast<std::uint8_t>(1u << day);
}

// One day of a weekday list at `at`: a two-letter name or a digit 1-7; nothing when neither.
std::optional<int> day_item(std::string_view text, std::size_t& at) {
  // A digit counts from Monday, so "1" gives 0 and "7" gives 6. `at` moves only past an item that
  // was recognised.
  if (at < text.size() && text[at] >= '1' && text[at] <= '7') return text[at++] - '1';
  if (at + 2 > text.size()) return std::nullopt;
  const auto day = weekday_from_name(text.substr(at, 2));
  if (day) at += 2;
  return day;
}

// "Mo-Fr", "Sa-Mo" (wrapping), "Sa,Su", "SaSu", "1245", "1-5", mixed; nothing if anything
// else is in the text.
std::optional<std::uint8_t> weekday_list(std::string_view text) {
  std::uint8_t days = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    // Separators are optional, so "SaSu" and "Sa, Su" read alike. They are skipped only between
    // items: a blank straight after a dash makes the whole text fail.
    if (text[at] == ',' || text[at] == ' ') {
      ++at;
      continue;
    }
    const auto first = day_item(text, at);
    if (!first) return std::nullopt;
    auto last = first;
    if (at < text.size() && text[at] == '-') {
      ++at;
      last = day_item(text, at);
      if (!last) return std::nullopt;
    }
    // The day is marked before the end test, so a single day (first equal to last) runs once.
    // "Sa-Mo" starts at 5 and goes 5, 6, 0, the modulo carrying it past Sunday.
    for (int day = *first;; day = (day + 1) % kDaysPerWeek) {
      days = static_cast<std::uint8_t>(days | day_bit(day));
      if (day == *last) break;
    }
  }
  // Text made only of separators names no day and must not pass as a code that is never on.
  if (days == 0) return std::nullopt;
  return days;
}

// "1.Sa", "2.,4.Su", "1.3.Mo": week numbers 1-5, each with its dot, then one weekday.
std::optional<DayCode> nth_weekday(std::string_view text) {
  if (text.size() < 4) return std::nullopt;
  const auto day = weekday_from_name(text.substr(text.size() - 2));
  if (!day) return std::nullopt;
  DayCode code;
  code.kind = DayKind::nth_weekday;
  code.weekdays = day_bit(*day);
  const std::string_view weeks = text.substr(0, text.size() - 2);
  for (std::size_t at = 0; at < weeks.size();) {
    if (weeks[at] == ',') {
      ++at;
      continue;
    }
    // The length test stands before the look at the next character, so a digit at the end of
    // `weeks` is refused without reading past it.
    if (weeks[at] < '1' || weeks[at] > '5' || at + 1 >= weeks.size() || weeks[at + 1] != '.') {
      return std::nullopt;
    }
    // "2.,4.Su" sets bits 1 and 3, giving 10.
    code.weeks = static_cast<std::uint8_t>(code.weeks | (1u << (weeks[at] - '1')));
    at += 2;
  }
  if (code.weeks == 0) return std::nullopt;
  return code;
}

// "24Dec", "5Apr", "24,25Dec", "24-26Dec": days of one month.
std::optional<DayCode> dated(std::string_view text) {
  // One digit and a three-letter month is the shortest form, so `days` below holds at least one
  // character.
  if (text.size() < 4) return std::nullopt;
  const std::string_view month_name = text.substr(text.size() - 3);
  int month = 0;
  for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
    if (same_letters(month_name, kMonthNames[m])) month = static_cast<int>(m) + 1;
  }
  if (month == 0) return std::nullopt;
  const int length = kMonthLengths[static_cast<std::size_t>(month - 1)];
  DayCode code;
  code.kind = DayKind::dated;
  const std::string_view days = text.substr(0, text.size() - 3);
  int range_start = 0;
  for (std::size_t at = 0; at < days.size();) {
    if (!is_digit(days[at])) return std::nullopt;
    int day = 0;
    // Stopping once the value passes the month's length keeps a long run of digits from
    // overflowing the int; the range check that follows then refuses it.
    while (at < days.size() && is_digit(days[at]) && day <= length) {
      day = day * 10 + (days[at++] - '0');
    }
    if (day < 1 || day > length) return std::nullopt;
    const int from = range_start > 0 ? range_start : day;
    if (from > day) return std::nullopt;
    // "24-26Dec" first adds 24 as a single day. The dash takes it back and keeps it as the start,
    // and reading 26 then adds 24, 25 and 26. A range that runs backwards has already been
    // refused.
    for (int d = from; d <= day; ++d) code.dates.push_back({month, d});
    range_start = 0;
    if (at < days.size()) {
      if (days[at] == '-' && range_start == 0) {
        range_start = day;
        code.dates.pop_back();  // the range adds it again
      } else if (days[at] != ',') {
        return std::nullopt;
      }
      ++at;
      // A comma or dash must be followed by another day, so "24,Dec" is refused.
      if (at == days.size()) return std::nullopt;
    }
  }
  return code;
}

// "18th", "21st", "2nd", "3rd", "1st,15th": days of every month, each with its English suffix.
std::optional<DayCode> month_days(std::string_view text) {
  DayCode code;
  code.kind = DayKind::month_day;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == ',') {
      ++at;
      continue;
    }
    int day = 0;
    std::size_t digits = 0;
    while (at < text.size() && is_digit(text[at]) && digits < 2) {
      day = day * 10 + (text[at++] - '0');
      ++digits;
    }
    if (digits == 0 || day < 1 || day > kLongestMonth || at + 2 > text.size()) return std::nullopt;
    const std::string_view suffix = text.substr(at, 2);
    // Any of the four suffixes is accepted after any day number, in either case.
    if (!same_letters(suffix, "ST") && !same_letters(suffix, "ND") && !same_letters(suffix, "RD") &&
        !same_letters(suffix, "TH")) {
      return std::nullopt;
    }
    at += 2;
    // "1st,15th" sets bits 0 and 14.
    code.month_days |= 1u << (day - 1);
  }
  if (code.month_days == 0) return std::nullopt;
  return code;
}

}  // namespace

// iso_encoding runs from Monday 1 to Sunday 7; taking 1 off gives the bit numbers used in
// `weekdays`.
int weekday_of(const std::chrono::year_month_day& date) {
  return static_cast<int>(std::chrono::weekday(std::chrono::sys_days(date)).iso_encoding()) - 1;
}

bool day_code_on(const DayCode& code, const std::chrono::year_month_day& date) {
  const int day_of_month = static_cast<int>(static_cast<unsigned>(date.day()));
  const bool on_weekday = (code.weekdays >> weekday_of(date)) & 1u;
  switch (code.kind) {
    case DayKind::weekdays:
      return on_weekday;
    case DayKind::nth_weekday:
      // Days 1-7 give 0, 8-14 give 1, and 29-31 give 4. A Saturday the 14th is therefore the
      // second one and matches "2.Sa".
      return on_weekday && ((code.weeks >> ((day_of_month - 1) / 7)) & 1u);
    case DayKind::dated: {
      const MonthDay md{static_cast<int>(static_cast<unsigned>(date.month())), day_of_month};
      // Dates carry no year, so a dated code is on again every year.
      return std::find(code.dates.begin(), code.dates.end(), md) != code.dates.end();
    }
    case DayKind::month_day:
      return (code.month_days >> (day_of_month - 1)) & 1u;
    case DayKind::irregular:
      return true;
  }
  return true;
}

// The result is the position in kWeekdayNames, which is also the bit number day_bit shifts by.
std::optional<int> weekday_from_name(std::string_view name) {
  for (std::size_t day = 0; day < kWeekdayNames.size(); ++day) {
    if (same_letters(name, kWeekdayNames[day])) return static_cast<int>(day);
  }
  return std::nullopt;
}

std::optional<int> schedule_clock_minutes(std::string_view text, bool end_of_day) {
  if (text.size() != 4) return std::nullopt;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
  }
  const int hours = (text[0] - '0') * 10 + (text[1] - '0');
  const int minutes = (text[2] - '0') * 10 + (text[3] - '0');
  // "1260" is refused here, while "0130" goes on to give 90.
  if (minutes >= kMinutesPerHour) return std::nullopt;
  if (hours < kHoursPerDay) return hours * kMinutesPerHour + minutes;
  // Only "2400" exactly is taken as the end of the day; "2401" gives nothing.
  if (end_of_day && hours == kHoursPerDay && minutes == 0) return kMinutesPerDay;
  return std::nullopt;
}

DayCode parse_day_code(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  DayCode code;
  // An empty or blank field keeps the defaults, which mean every day of the week.
  if (field.empty()) return code;
  // Each reader must account for the whole field or return nothing, so a partial match never leaks
  // into the next attempt.
  if (const auto days = weekday_list(field)) {
    code.weekdays = *days;
    return code;
  }
  if (auto nth = nth_weekday(field)) return *nth;
  if (auto on_dates = dated(field)) return *on_dates;
  if (auto monthly = month_days(field)) return *monthly;
  // The weekday bits stay at their default here, but day_code_on does not consult them for this
  // kind and answers true for any date.
  code.kind = DayKind::irregular;
  return code;
}

}  // namespace meridan
