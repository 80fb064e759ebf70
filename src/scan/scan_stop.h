// What a scan's stop is called: the label at the frequency (or the nearest within 2 kHz), the
// message line's text and the line MERIDAN.SCN gets for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "labels/label_list.h"
#include "labels/schedule_details.h"
#include "log/append_file.h"
#include "log/reception.h"
#include "platform/result.h"

namespace meridan {

inline constexpr std::string_view kScanLogFile = "MERIDAN.SCN";
inline constexpr std::string_view kScanLogHeader =
    "Date,Time,Frequency (kHz),Strength (dB),Label,Station\r\n";
// A label this far from a stop, or nearer, names it when none is at its exact frequency.
inline constexpr double kStopLabelReachKhz = 2.0;

struct StopName {
  double khz = 0.0;     // the label's frequency
  std::string name;     // the label's short name
  std::string station;  // the schedule's full name, language and time; empty without details
  std::string language;
  std::string time;
  std::string target;        // the target area's code
  std::string station_text;  // the full name as the schedule writes it (UTF-8); may be empty
};

// The label at khz, else the nearest within kStopLabelReachKhz (of two as near, the higher),
// with the schedule's details when they still name it; nullopt when none is that near.
std::optional<StopName> stop_name(const LabelList& labels, const ScheduleDetails& details,
                                  double khz);

// "7100 kHz S7  CRI: China Radio Int., E, 1400-1500": the frequency (whole kHz without a
// fraction), the S-meter, then the label and what the schedule says of it.
std::string stop_message_text(double khz, double db_over_s9, const std::optional<StopName>& name);

// One line of MERIDAN.SCN: date, time, kHz, strength in whole dB, the label's short and full
// name; fields quoted as RFC 4180 says, CR LF ended.
std::string scan_log_line(const UtcTime& when, double khz, double db_over_s9,
                          const std::optional<StopName>& name);

// Appends the line to the file at path (the header first when the file is new); refused with
// a sentence without its full stop.
Result<Appended> append_scan_log(const std::string& path, std::string_view line);

}  // namespace meridan
