// Placing broadcasts into the hours of the day.
#include "import/hour_plan.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "import/short_name.h"

namespace meridan {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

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
  return day_code_on(code, date);
}

}  // namespace

bool on_air_in_hour(const Broadcast& broadcast, int hour, const DayFilter& filter) {
  // The hour seen from the start of the broadcast's day: that day itself, or the day before
  // for a broadcast still on after midnight.
  for (const int offset : {0, -1}) {
    const int from = hour * kMinutesPerHour - offset * kMinutesPerDay;
    const int to = from + kMinutesPerHour;
    if (broadcast.start_minute < to && from < broadcast.end_minute &&
        starts_on(broadcast, filter, offset)) {
      return true;
    }
  }
  return false;
}

namespace {

// Broadcasts of one station share a key; a station without a name is known by its ITU code.
std::string station_key(const Broadcast& broadcast) {
  const std::string identity = station_identity(broadcast.station);
  return identity.empty() ? "ITU " + broadcast.itu : identity;
}

std::string station_text(const Broadcast& broadcast) {
  return broadcast.station.empty() ? broadcast.itu : broadcast.station;
}

std::string base_name(const Broadcast& broadcast, int name_width) {
  std::string name = short_station_name(broadcast.station, name_width);
  if (name.empty()) name = short_station_name(broadcast.itu, name_width);
  return name;
}

// The n-th alternative (n from 2) to a name: its end replaced by a mark that tells it apart.
std::string variant(const std::string& name, int n, int name_width) {
  const bool ends_in_digit = !name.empty() && std::isdigit(static_cast<unsigned char>(name.back()));
  const std::string mark =
      ends_in_digit ? std::string(1, static_cast<char>('A' + (n - 2) % 26)) : std::to_string(n);
  const auto width = static_cast<std::size_t>(std::max(name_width, 1));
  const std::size_t keep = mark.size() >= width ? 0 : std::min(name.size(), width - mark.size());
  // A mark wider than the width is cut too: the name may then stay shared, as it must when
  // the width leaves too few names.
  return (name.substr(0, keep) + mark).substr(0, width);
}

}  // namespace

ImportPlan plan_import(const std::vector<Broadcast>& broadcasts, const DayFilter& filter,
                       int name_width) {
  ImportPlan plan;
  std::vector<bool> shared(broadcasts.size(), false);
  for (std::size_t index = 0; index < broadcasts.size(); ++index) {
    const Broadcast& broadcast = broadcasts[index];
    for (int hour = 0; hour < kHoursPerDay; ++hour) {
      if (!on_air_in_hour(broadcast, hour, filter)) continue;
      auto& named_by = plan.hours[static_cast<std::size_t>(hour)].named_by;
      const auto [slot, inserted] = named_by.try_emplace(broadcast.khz, index);
      if (inserted) continue;
      shared[index] = true;
      shared[slot->second] = true;
      // Earlier lines win ties, so only a strictly more regular broadcast takes over.
      if (broadcast.persistence < broadcasts[slot->second].persistence) slot->second = index;
    }
  }
  plan.shared = static_cast<int>(std::count(shared.begin(), shared.end(), true));

  // Each station, in the order of the file, with the hours in which it names a label.
  struct Station {
    std::size_t first;  // its first naming broadcast
    std::uint32_t hours = 0;
    std::string name;
  };
  std::map<std::string, Station> stations;
  for (std::size_t h = 0; h < plan.hours.size(); ++h) {
    for (const auto& [khz, index] : plan.hours[h].named_by) {
      auto [station, inserted] =
          stations.try_emplace(station_key(broadcasts[index]), Station{index, 0, {}});
      station->second.first = std::min(station->second.first, index);
      station->second.hours |= 1u << h;
    }
  }
  std::vector<std::pair<std::size_t, Station*>> in_file_order;
  for (auto& [key, station] : stations) in_file_order.emplace_back(station.first, &station);
  std::sort(in_file_order.begin(), in_file_order.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });

  // name -> the stations that have it, with their hours.
  std::map<std::string, std::vector<const Station*>> holders;
  const auto holder_in_hours = [&](const std::string& name, std::uint32_t hours) -> const Station* {
    const auto found = holders.find(name);
    if (found == holders.end()) return nullptr;
    for (const Station* other : found->second) {
      if ((other->hours & hours) != 0) return other;
    }
    return nullptr;
  };
  for (auto& [first, station] : in_file_order) {
    const std::string wanted = base_name(broadcasts[first], name_width);
    std::string name = wanted;
    const Station* holder = wanted.empty() ? nullptr : holder_in_hours(name, station->hours);
    for (int n = 2;
         holder != nullptr && holder_in_hours(name, station->hours) != nullptr && n < 2 + 26; ++n) {
      name = variant(wanted, n, name_width);
    }
    station->name = name;
    holders[name].push_back(station);
    if (holder != nullptr) {
      plan.choices.push_back(
          {station_text(broadcasts[first]), wanted, name, station_text(broadcasts[holder->first])});
    }
  }

  for (auto& hour : plan.hours) {
    for (const auto& [khz, index] : hour.named_by) {
      hour.labels.emplace(khz, stations.at(station_key(broadcasts[index])).name);
    }
  }
  return plan;
}

std::array<HourLabels, kHoursPerDay> plan_hours(const std::vector<Broadcast>& broadcasts,
                                                const DayFilter& filter, int name_width) {
  return plan_import(broadcasts, filter, name_width).hours;
}

}  // namespace meridan
