// One reception a listener logs: when, where on the dial, which station, and how it came in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace meridan {

// A moment in UTC.
struct UtcTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

struct Reception {
  UtcTime when;
  long long hz = 0;                  // the receiver's frequency
  std::string mode;                  // the mode button's caption: "AM", "USB", "FAX", ...
  std::string call;                  // the label's short name ("BBC"); empty without a label
  std::string station;               // the full station name as the schedule writes it (UTF-8)
  std::string language;              // as the schedule gives it
  std::string target;                // the target area
  std::string broadcast_time;        // "1800-1900"
  std::optional<int> strength_db;    // what the receiver reports, when it does
  std::optional<std::string> sinpo;  // five digits 1-5
};

// A SINPO code typed by the listener: five digits 1-5 ("45444"), spaces around it ignored;
// empty text is no code (nullopt). A wrong code is refused with a sentence saying why.
Result<std::optional<std::string>> parse_sinpo(std::string_view text);

}  // namespace meridan
