// Reading schedule lines into broadcasts.
#include "import/schedule.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace meridan {

namespace {

// Turns the bytes of a schedule file into broadcasts, with lists of the lines it had to leave out.
// parse_schedule drops the byte-order mark, picks one encoding, splits the lines and, once the
// header is found, hands each non-blank line to parse_broadcast_line. That splits it into fields
// and checks them in turn, so the first bad field gives the reason. Broadcasts outside the label
// range are listed by line number only, and a final check on how the bytes end decides whether the
// file looks cut short.
constexpr std::size_t kFieldCount = 11;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Indexes into the split fields, so the order must be that of the columns; kStop, 10, is the last
// of the kFieldCount fields.
enum Field : std::size_t {
  kKhz,
  kTime,
  kDays,
  kItu,
  kStation,
  kLanguage,
  kTarget,
  kRemarks,
  kPersistence,
  kStart,
  kStop
};

// Strips only spaces and tabs and returns a view into the same text, so the text must outlive the
// result.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Empty text is refused, which is why "5." and ".5" are no kHz values.
bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return false;
  }
  return true;
}

// Has no check for signs, other characters or overflow: callers test all_digits and the length
// first.
int digits_value(std::string_view text) {
  int value = 0;
  for (const char ch : text) value = value * 10 + (ch - '0');
  return value;
}

// "5950", "11780.5", "16.4": digits with at most one decimal point, above 0. A number too
// large for a double reads as infinity, which no receiver tunes either.
std::optional<double> parse_khz(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // Checking the digits first keeps out forms from_chars would accept, such as "1e3" or "inf". A
  // second point ends up in the fraction and fails there.
  if (!all_digits(whole) || (point != std::string_view::npos && !all_digits(fraction))) {
    return std::nullopt;
  }
  double khz = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), khz);
  if (error == std::errc::result_out_of_range && khz != 0.0) {
    return std::numeric_limits<double>::infinity();
  }
  if (error != std::errc() || end != text.data() + text.size() || !(khz > 0.0)) {
    return std::nullopt;
  }
  return khz;
}

// "ddmm".
std::optional<MonthDay> parse_date(std::string_view text) {
  if (text.size() != 4 || !all_digits(text)) return std::nullopt;
  // "3112" gives month 12 and day 31. The month is checked before it is used as an index into
  // kMonthLengths.
  const MonthDay date{digits_value(text.substr(2)), digits_value(text.substr(0, 2))};
  if (date.month < 1 || date.month > kMonthsPerYear || date.day < 1 ||
      date.day > kMonthLengths[static_cast<std::size_t>(date.month - 1)]) {
    return std::nullopt;
  }
  return date;
}

// A Start or Stop column: empty, "ddmm", or either followed by a bracketed remark.
struct DateColumn {
  bool valid = false;
  std::optional<MonthDay> date;
};
DateColumn parse_date_column(std::string_view text) {
  const std::size_t bracket = text.find('[');
  if (bracket != std::string_view::npos) {
    // The remark must close at the very end and hold no other bracket: "3112[1121]" leaves "3112",
    // while "[1][2]" and "[1]3112" are invalid.
    const std::string_view remark = text.substr(bracket);
    if (remark.size() < 2 || remark.back() != ']' ||
        remark.find_first_of("[]", 1) != remark.size() - 1) {
      return {};
    }
    text = trimmed(text.substr(0, bracket));
  }
  // Nothing left, as after "[0222]", is a valid column without a date, unlike text that fails
  // parse_date.
  if (text.empty()) return {true, std::nullopt};
  const auto date = parse_date(text);
  return {date.has_value(), date};
}

bool has_letter_or_digit(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; });
}

std::string quoted(std::string_view text, TextEncoding encoding) {
  // Folding turns a double quote inside the field into a space, so the only quotes in the message
  // are the outer ones.
  std::string out(1, '"');
  out += fold_to_ascii(text, encoding);
  out += '"';
  return out;
}

}  // namespace

bool is_schedule_header(std::string_view line) {
  if (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  line = trimmed(line);
  constexpr std::string_view kFirst = "khz:";
  if (line.size() < kFirst.size()) return false;
  for (std::size_t i = 0; i < kFirst.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(line[i])) != kFirst[i]) return false;
  }
  return line.find(';') != std::string_view::npos;
}

ParsedBroadcast parse_broadcast_line(std::string_view line, TextEncoding encoding) {
  std::vector<std::string_view> fields;
  // The piece after the last semicolon is pushed too, even when empty, so ten semicolons give
  // eleven fields.
  for (std::size_t at = 0;;) {
    const std::size_t semicolon = line.find(';', at);
    fields.push_back(trimmed(
        line.substr(at, semicolon == std::string_view::npos ? line.size() - at : semicolon - at)));
    if (semicolon == std::string_view::npos) break;
    at = semicolon + 1;
  }
  // The last field may be followed by one ';', as in the header.
  if (fields.size() == kFieldCount + 1 && fields.back().empty()) fields.pop_back();
  if (fields.size() != kFieldCount) {
    return {std::nullopt, std::to_string(fields.size()) + " fields, 11 expected"};
  }

  Broadcast broadcast;
  const auto khz = parse_khz(fields[kKhz]);
  if (!khz) return {std::nullopt, "kHz " + quoted(fields[kKhz], encoding) + " is no number"};
  broadcast.khz = *khz;

  const std::string_view time = fields[kTime];
  // The length and the dash are tested before the text is cut at fixed places, so "800-900" is
  // refused here.
  const auto start = time.size() == 9 && time[4] == '-'
                         ? schedule_clock_minutes(time.substr(0, 4), false)
                         : std::nullopt;
  const auto end = time.size() == 9 && time[4] == '-' ? schedule_clock_minutes(time.substr(5), true)
                                                      : std::nullopt;
  if (!start || !end) {
    return {std::nullopt, "time " + quoted(time, encoding) + " is not hhmm-hhmm"};
  }
  // Start 1380 with end 60 is stored as 1380 to 1500; equal times become a full 1440 minutes.
  broadcast.start_minute = *start;
  // An end at or before the start runs on past midnight.
  broadcast.end_minute = *end > *start ? *end : *end + kMinutesPerDay;

  broadcast.days = parse_day_code(fields[kDays]);
  broadcast.itu = fold_to_ascii(fields[kItu], encoding);
  // Trimmed again because folding can leave spaces at the ends, where a character had no ASCII
  // form. The copy to a string is needed, as the view points into a temporary.
  broadcast.language = std::string(trimmed(fold_to_ascii(fields[kLanguage], encoding)));
  broadcast.station = std::string(trimmed(fold_to_ascii(fields[kStation], encoding)));
  broadcast.target = std::string(trimmed(fold_to_ascii(fields[kTarget], encoding)));
  broadcast.days_text = std::string(trimmed(fold_to_ascii(fields[kDays], encoding)));
  broadcast.station_text = std::string(trimmed(to_utf8(fields[kStation], encoding)));
  // A station name that folds to nothing readable is still accepted when the ITU field has a
  // letter or digit.
  if (!has_letter_or_digit(broadcast.station) && !has_letter_or_digit(broadcast.itu)) {
    return {std::nullopt, "no station name"};
  }

  const std::string_view persistence = fields[kPersistence];
  if (!persistence.empty()) {
    // Two digits at most, so digits_value cannot overflow; an empty field keeps
    // kUnknownPersistence.
    if (!all_digits(persistence) || persistence.size() > 2) {
      return {std::nullopt, "P " + quoted(persistence, encoding) + " is no number"};
    }
    broadcast.persistence = digits_value(persistence);
  }
  for (const Field field : {kStart, kStop}) {
    const DateColumn column = parse_date_column(fields[field]);
    if (!column.valid) {
      return {std::nullopt, std::string(field == kStart ? "Start" : "Stop") + " date " +
                                quoted(fields[field], encoding) + " is not ddmm"};
    }
    (field == kStart ? broadcast.start_date : broadcast.stop_date) = column.date;
  }
  return {std::move(broadcast), {}};
}

Schedule parse_schedule(std::string_view bytes) {
  Schedule schedule;
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  // Detected after the mark is removed, since the mark is itself a multi-byte sequence and would
  // make a plain ASCII file count as UTF-8.
  const TextEncoding encoding = detect_encoding(bytes);
  int line_number = 0;
  bool last_line_short = false;  // the last broadcast line lacks fields
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t lf = bytes.find('\n', at);
    std::string_view line =
        bytes.substr(at, lf == std::string_view::npos ? bytes.size() - at : lf - at);
    at = lf == std::string_view::npos ? bytes.size() : lf + 1;
    // Blank lines and the header are counted too, so the numbers match the lines of the file.
    ++line_number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (trimmed(line).empty()) continue;
    if (!schedule.has_header) {
      if (!is_schedule_header(line)) return schedule;
      schedule.has_header = true;
      continue;
    }
    ParsedBroadcast parsed = parse_broadcast_line(line, encoding);
    // Reset for each non-blank line after the header, so only the last one decides; blank lines
    // after it change nothing.
    last_line_short = false;
    if (!parsed.broadcast) {
      // Counted from the semicolons: nine give ten fields, which is short. A line with all its
      // fields but a bad date is malformed, not short.
      last_line_short =
          std::count(line.begin(), line.end(), ';') + 1 < static_cast<std::ptrdiff_t>(kFieldCount);
      schedule.malformed.push_back({line_number, std::move(parsed.reason)});
    } else if (!(parsed.broadcast->khz >= kLowestLabelKhz &&
                 parsed.broadcast->khz <= kHighestLabelKhz)) {
      // The infinity parse_khz can return fails the upper bound and lands here, not among the
      // malformed lines.
      schedule.out_of_range.push_back(line_number);
    } else {
      parsed.broadcast->line_number = line_number;
      schedule.broadcasts.push_back(std::move(*parsed.broadcast));
    }
  }
  if (!schedule.has_header) return schedule;
  // A missing final line end counts as cut short even when the last line was read well, and takes
  // precedence over missing fields.
  if (!bytes.empty() && bytes.back() != '\n') {
    schedule.truncated = "it ends inside line " + std::to_string(line_number);
  } else if (last_line_short) {
    // The list cannot be empty here: the flag is set only just before that same line is added to
    // it.
    schedule.truncated = "its last line, " + std::to_string(schedule.malformed.back().line_number) +
                         ", has fields missing";
  }
  return schedule;
}

}  // namespace meridan
