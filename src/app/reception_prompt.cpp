// Building the logged reception from the clock, the receiver's state, the label and the
// schedule's details.
#include "app/reception_prompt.h"

#include <chrono>
#include <cmath>

#include "log/reception_log.h"
#include "panel/clock.h"
#include "platform/calendar.h"
#include "scan/scan_stop.h"

namespace meridan {

std::string sinpo_prompt_again(std::string_view reason) {
  return std::string(reason) + " SINPO (Enter: none):";
}

UtcTime shifted_utc(const TimeOfDay& time, const CalendarDate& date, int timeshift) {
  // The hour as the clock shifts it; the day moves when the shifted hours leave the day.
  const int hours = time.hours + timeshift % kHoursPerDay;
  const int day_moved = hours < 0 ? -1 : hours / kHoursPerDay;
  using namespace std::chrono;
  const year_month_day given{year{date.year}, month{static_cast<unsigned>(date.month)},
                             day{static_cast<unsigned>(date.day)}};
  const year_month_day moved{sys_days(given) + days{day_moved}};
  UtcTime when;
  when.year = static_cast<int>(moved.year());
  when.month = static_cast<int>(static_cast<unsigned>(moved.month()));
  when.day = static_cast<int>(static_cast<unsigned>(moved.day()));
  when.hour = shift_hour(time.hours, timeshift);
  when.minute = time.minutes;
  when.second = time.seconds;
  return when;
}

Reception reception_entry(const ReceptionFacts& facts, const LabelList& labels,
                          const ScheduleDetails& details, std::optional<std::string> sinpo) {
  Reception entry;
  entry.when = facts.when;
  entry.hz = std::llround(facts.khz * 1000.0);
  entry.mode = std::string(facts.mode);
  if (const std::optional<StopName> label = stop_name(labels, details, facts.khz)) {
    entry.call = label->name;
    // Details written before the schedule's own spelling was kept have the ASCII name only.
    entry.station = label->station_text.empty() ? label->station : label->station_text;
    entry.language = label->language;
    entry.target = label->target;
    entry.broadcast_time = label->time;
  }
  if (facts.strength_db) entry.strength_db = static_cast<int>(std::lround(*facts.strength_db));
  entry.sinpo = std::move(sinpo);
  return entry;
}

Message log_reception_message(const Reception& entry, const std::string& folder) {
  const Result<std::string> logged = log_reception(entry, folder);
  if (!logged) return {logged.reason(), MessageTone::failure};
  return {*logged, MessageTone::success};
}

}  // namespace meridan
