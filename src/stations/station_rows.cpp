// Building the station list's rows from the labels and their details.
#include "stations/station_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "labels/label_line.h"
#include "platform/calendar.h"
#include "stations/codes.h"

namespace meridan {

namespace {

// Joins the label list with the schedule details into one row per label, then measures such rows
// against a given moment. The rows carry their times and day code already parsed, so
// update_air_status can refresh them in place and starting_soon can pick from them again at each
// new moment without rebuilding. The join relies on both inputs being in ascending kHz order.
constexpr int kComingUpMinutes = kMinutesPerHour;

void append_number(std::string& out, long long value) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, error == std::errc() ? end : digits);
}

}  // namespace

std::string_view row_language(const StationRow& row) {
  return language_name(row.language_code);
}

std::string_view row_target(const StationRow& row) {
  return target_name(row.target_code);
}

std::string shown_khz(double khz) {
  // Past this test the thousandths stay below 1e18, which a long long holds; NaN and infinities
  // never reach llround.
  if (!std::isfinite(khz) || std::fabs(khz) >= 1e15) return khz_text(khz);
  // Rounding before the split lets a carry reach the whole kHz: 5999.9996 becomes 6000000
  // thousandths and is shown as 6000.
  const long long milli = std::llround(std::fabs(khz) * 1000.0);
  // The sign needs a nonzero rounded value, so -0.0004 is shown as 0 and not as -0.
  std::string out = khz < 0 && milli != 0 ? "-" : "";
  append_number(out, milli / 1000);
  if (const long long fraction = milli % 1000; fraction != 0) {
    // Three decimals with the zeros at their end dropped: .5, .25, .125.
    char decimals[4] = {static_cast<char>('0' + fraction / 100),
                        static_cast<char>('0' + fraction / 10 % 10),
                        static_cast<char>('0' + fraction % 10), 0};
    // The fraction is not zero here, so the trimming loop meets a nonzero digit before length
    // reaches 0: 50 thousandths give 050, then 05.
    std::size_t length = 3;
    while (decimals[length - 1] == '0') --length;
    out += '.';
    out.append(decimals, length);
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
    // The kHz values are compared exactly, with no tolerance. A label without a name gets no
    // details even if the entry's name is empty too.
    if (detail != details.end() && detail->first == khz && detail->second.name == name &&
        !name.empty()) {
      const StationDetails& d = detail->second;
      row.station = d.station;
      row.language_code = d.language;
      row.target_code = d.target;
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
    // The test is whether a wait was returned, not how long it is, so a wait of 0 minutes would be
    // kept.
    if (const auto wait = minutes_to_start(*row.times, row.days, now, kComingUpMinutes)) {
      // The wait and the status are written to the copy; the caller's row keeps its own.
      soon.push_back(row);
      soon.back().starts_in = *wait;
      soon.back().status = AirStatus::later;
    }
  }
  // Stability keeps rows with the same wait in their incoming order, which is by kHz for rows from
  // build_station_rows.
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
