// The stations logged lately, read back from MERIDAN.CSV, for the station list's mark.
#pragma once

#include <compare>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "log/reception.h"

namespace meridan {

// A station as a logged reception names it: the short name and the receiver's frequency.
struct LoggedStation {
  std::string call;
  long long hz = 0;
  friend auto operator<=>(const LoggedStation&, const LoggedStation&) = default;
};
using LoggedStations = std::set<LoggedStation>;  // by name, then frequency

// How far back the station list's mark looks.
inline constexpr int kLoggedRecentlyDays = 30;
// Only the end of a longer log is read: its newest lines, the ones a window of days wants.
inline constexpr std::size_t kLoggedReadLimit = 4u << 20;
// A reception names the label within this reach of the receiver's frequency.
inline constexpr long long kLoggedLabelReachHz = 2000;

// The stations of the receptions MERIDAN.CSV in `folder` holds that were logged `days` days
// before `now` or later. The file is read as the program's own files are (a regular file,
// links by the rule, its last kLoggedReadLimit bytes at most); lines without a date, a time,
// a frequency or a short name are passed over. Empty when there is no log or it cannot be
// read.
LoggedStations logged_recently(const std::string& folder, const UtcTime& now, int days);

// The same from the log's text.
LoggedStations logged_recently_in(std::string_view csv, const UtcTime& now, int days);

// True when the label (its kHz and short name) is one the set holds: the same name logged
// within kLoggedLabelReachHz of it.
bool logged_label(const LoggedStations& logged, double khz, std::string_view call);

}  // namespace meridan
