// The reception log as CSV (MERIDAN.CSV): UTF-8, a header line, one line per reception with
// the names as the schedule writes them, fields quoted as RFC 4180 says, CR LF line ends.
#pragma once

#include <string>
#include <string_view>

#include "log/reception.h"

namespace meridan {

inline constexpr std::string_view kCsvLogHeader =
    "Date,Time,Frequency (kHz),Mode,Call,Station,Language,Target,Broadcast,Strength (dB),"
    "SINPO\r\n";

std::string csv_log_line(const Reception& reception);

// What to write before a line appended to a file that holds `now`: the header for an empty
// file; for one whose last line is unfinished, the line end that closes it (after the double
// quote that closes a quoted field left open), so that line stays a line of its own.
std::string csv_continuation(std::string_view now);

}  // namespace meridan
