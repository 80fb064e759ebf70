// Reading the end of MERIDAN.CSV back into the stations it logged within a window of days.
#include "log/logged_recently.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "log/reception_log.h"
#include "platform/regular_file.h"

namespace meridan {

namespace {

constexpr long long kSecondsPerDay = 24 * 60 * 60;

// The log's last kLoggedReadLimit bytes at most, from the first line that begins in them.
std::string read_log_end(const std::string& path) {
  FileRead read = read_regular_file_with_state(path);
  if (read.status != OpenStatus::opened || !read.bytes) return {};
  std::string bytes = std::move(*read.bytes);
  if (bytes.size() > kLoggedReadLimit) {
    bytes.erase(0, bytes.size() - kLoggedReadLimit);
    const std::size_t line = bytes.find('\n');
    bytes.erase(0, line == std::string::npos ? bytes.size() : line + 1);
  }
  return bytes;
}

// The next record's fields from `at` on. Lenient, as a log others write to may need: a quote
// left open by a record cut short ends with the text, and what follows a closing quote before
// the comma belongs to the field.
std::vector<std::string> next_record(std::string_view text, std::size_t& at) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  while (at < text.size()) {
    const char c = text[at++];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (at < text.size() && text[at] == '"') {
        fields.back() += '"';
        ++at;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '\n') {
      break;
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

// `count` digits at `from` of the text, or nothing.
std::optional<int> digits(std::string_view text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::optional<long long> seconds_of(const UtcTime& t) {
  using namespace std::chrono;
  const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                            day{static_cast<unsigned>(t.day)}};
  if (!date.ok() || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
      t.second > 60) {
    return std::nullopt;
  }
  const long long days = sys_days(date).time_since_epoch().count();
  return days * kSecondsPerDay + t.hour * 3600LL + t.minute * 60LL + t.second;
}

// "YYYY-MM-DD" and "HH:MM:SS" as the log writes them.
std::optional<long long> logged_at(std::string_view date, std::string_view time) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-' || time.size() != 8 || time[2] != ':' ||
      time[5] != ':') {
    return std::nullopt;
  }
  const auto year = digits(date, 0, 4);
  const auto month = digits(date, 5, 2);
  const auto day = digits(date, 8, 2);
  const auto hour = digits(time, 0, 2);
  const auto minute = digits(time, 3, 2);
  const auto second = digits(time, 6, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  return seconds_of({*year, *month, *day, *hour, *minute, *second});
}

// "5975", "14230.5": kHz with at most three decimals, in Hz.
std::optional<long long> logged_hz(std::string_view khz) {
  const std::size_t point = khz.find('.');
  const std::string_view whole = khz.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : khz.substr(point + 1);
  if (whole.empty() || whole.size() > 9 || fraction.size() > 3) return std::nullopt;
  const auto kilo = digits(whole, 0, whole.size());
  if (!kilo) return std::nullopt;
  long long hz = *kilo * 1000LL;
  long long unit = 100;
  for (const char c : fraction) {
    if (c < '0' || c > '9') return std::nullopt;
    hz += (c - '0') * unit;
    unit /= 10;
  }
  return hz;
}

}  // namespace

LoggedStations logged_recently_in(std::string_view csv, const UtcTime& now, int days) {
  LoggedStations logged;
  const std::optional<long long> end = seconds_of(now);
  if (!end) return logged;
  const long long since = *end - static_cast<long long>(days) * kSecondsPerDay;
  // Date, Time, Frequency (kHz), Mode, Call, ...
  constexpr std::size_t kDate = 0;
  constexpr std::size_t kTime = 1;
  constexpr std::size_t kKhz = 2;
  constexpr std::size_t kCall = 4;
  for (std::size_t at = 0; at < csv.size();) {
    const std::vector<std::string> fields = next_record(csv, at);
    if (fields.size() <= kCall || fields[kCall].empty()) continue;
    const std::optional<long long> when = logged_at(fields[kDate], fields[kTime]);
    const std::optional<long long> hz = logged_hz(fields[kKhz]);
    if (when && hz && *when >= since) logged.insert({fields[kCall], *hz});
  }
  return logged;
}

LoggedStations logged_recently(const std::string& folder, const UtcTime& now, int days) {
  std::string path(kCsvLogFile);
  if (!folder.empty()) path = folder + (folder.back() == '/' ? "" : "/") + path;
  return logged_recently_in(read_log_end(path), now, days);
}

bool logged_label(const LoggedStations& logged, double khz, std::string_view call) {
  const long long hz = std::llround(khz * 1000.0);
  const auto near = logged.lower_bound({std::string(call), hz - kLoggedLabelReachHz});
  return near != logged.end() && near->call == call && near->hz <= hz + kLoggedLabelReachHz;
}

}  // namespace meridan
