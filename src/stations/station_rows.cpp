// Building the station list's rows from the labels and their details.
#include "stations/station_rows.h"

#include <algorithm>
#include <cmath>

#include "labels/label_line.h"
#include "platform/calendar.h"
#include "stations/codes.h"

namespace meridan {

namespace {

constexpr int kComingUpMinutes = kMinutesPerHour;

void append_number(std::string& out, long long value, int min_digits) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 || count < min_digits);
  while (count > 0) out += digits[--count];
}

}  // namespace

std::string shown_khz(double khz) {
  if (!std::isfinite(khz) || std::fabs(khz) >= 1e15) return khz_text(khz);
  const long long milli = std::llround(std::fabs(khz) * 1000.0);
  std::string out = khz < 0 && milli != 0 ? "-" : "";
  append_number(out, milli / 1000, 1);
  long long fraction = milli % 1000;
  if (fraction != 0) {
    int digits = 3;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    out += '.';
    append_number(out, fraction, digits);
  }
  return out;
}

std::vector<StationRow> build_station_rows(const LabelList& labels,
                                           const ScheduleDetails& details) {
  std::vector<StationRow> rows;
  rows.reserve(labels.size());
  // Both are ordered by kHz: one walk through each.
  auto detail = details.begin();
  for (const auto& [khz, name] : labels) {
    StationRow row;
    row.khz = khz;
    row.khz_shown = shown_khz(khz);
    row.name = name;
    while (detail != details.end() && detail->first < khz) ++detail;
    if (detail != details.end() && detail->first == khz && detail->second.name == name &&
        !name.empty()) {
      const StationDetails& d = detail->second;
      row.station = d.station;
      row.language_code = d.language;
      row.language = std::string(language_name(d.language));
      row.target = std::string(target_name(d.target));
      row.time = d.time;
      row.times = parse_broadcast_time(d.time);
      if (!d.days.empty()) row.days = parse_day_code(d.days);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void update_air_status(std::vector<StationRow>& rows, const ListMoment& now) {
  for (StationRow& row : rows) {
    row.status = row.times ? air_status(*row.times, row.days, now) : AirStatus::unknown;
  }
}

std::vector<StationRow> starting_soon(const std::vector<StationRow>& rows, const ListMoment& now) {
  std::vector<StationRow> soon;
  for (const StationRow& row : rows) {
    if (!row.times) continue;
    if (const auto wait = minutes_to_start(*row.times, row.days, now, kComingUpMinutes)) {
      soon.push_back(row);
      soon.back().starts_in = *wait;
      soon.back().status = AirStatus::later;
    }
  }
  std::stable_sort(soon.begin(), soon.end(), [](const StationRow& a, const StationRow& b) {
    return a.starts_in < b.starts_in;
  });
  return soon;
}

std::vector<StationRow> coming_up_rows(const LabelList& labels, const ScheduleDetails& details,
                                       const ListMoment& now) {
  return starting_soon(build_station_rows(labels, details), now);
}

}  // namespace meridan
