// A shortwave schedule in the published semicolon format: its header, its broadcasts and the
// lines that could not be read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/text_fold.h"
#include "labels/day_codes.h"
#include "link/receiver_facts.h"

namespace meridan {

// A broadcast without a P value counts as less regular than any given one.
constexpr int kUnknownPersistence = 99;

struct Broadcast {
  double khz = 0.0;
  int start_minute = 0;  // 0-1439 after midnight UTC
  int end_minute = 0;    // start_minute < end_minute <= start_minute + 1440; past 1440 wraps
  DayCode days;
  std::string itu;
  std::string station;       // folded to ASCII
  std::string language;      // the Lng code, folded to ASCII
  std::string target;        // the Target code, folded to ASCII
  std::string days_text;     // the Days field as written, folded to ASCII
  std::string station_text;  // the station as written, in UTF-8
  int persistence = kUnknownPersistence;
  std::optional<MonthDay> start_date;
  std::optional<MonthDay> stop_date;
  int line_number = 0;
};

struct MalformedLine {
  int line_number = 0;
  std::string reason;
};

// Frequencies a label can have: what Set Freq and the receiver accept.
constexpr double kLowestLabelKhz = kReceiverMinKhz;
constexpr double kHighestLabelKhz = kReceiverMaxKhz;

struct Schedule {
  bool has_header = false;
  std::vector<Broadcast> broadcasts;
  std::vector<MalformedLine> malformed;
  // Well-formed broadcasts left out because no label can be tuned there (below 90 kHz,
  // above 33 999 kHz, or a number beyond any receiver).
  std::vector<int> out_of_range;
  // Why the file looks cut short (it ends inside a line, or its last line is a broadcast
  // with fields missing); empty when it does not.
  std::string truncated;
};

// Whether the line is the schedule's header ("kHz:75;Time(UTC):93;...").
bool is_schedule_header(std::string_view line);

// One broadcast line (without its line end), or the reason it is malformed.
struct ParsedBroadcast {
  std::optional<Broadcast> broadcast;
  std::string reason;
};
ParsedBroadcast parse_broadcast_line(std::string_view line, TextEncoding encoding);

// The whole file as read: a UTF-8 byte-order mark is skipped, lines end in LF or CR LF, the
// first non-blank line must be the header, blank lines are passed over. With no header,
// nothing after it is read. A Start or Stop column may carry a bracketed remark ("[0222]",
// "3112[1121]"): it is no date, and the date before it is the column's date.
Schedule parse_schedule(std::string_view bytes);

}  // namespace meridan
