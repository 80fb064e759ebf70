// Writing the CSV log's lines and closing a line another writer left unfinished.
#include "log/csv_log.h"

#include <algorithm>
#include <cstdio>

#include "log/decimal_text.h"
#include "platform/csv_field.h"

namespace meridan {

std::string csv_log_line(const Reception& r) {
  char date[16];
  char time[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", r.when.year, r.when.month, r.when.day);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", r.when.hour, r.when.minute, r.when.second);
  const std::string fields[] = {
      date,
      time,
      decimal_text(r.hz, 3),
      r.mode,
      r.call,
      r.station,
      r.language,
      r.target,
      r.broadcast_time,
      r.strength_db ? std::to_string(*r.strength_db) : std::string(),
      r.sinpo.value_or(""),
  };
  std::string line;
  for (const std::string& field : fields) {
    if (!line.empty() || &field != &fields[0]) line += ',';
    line += csv_field(field);
  }
  return line + "\r\n";
}

std::string csv_continuation(std::string_view now) {
  if (now.empty()) return std::string(kCsvLogHeader);
  // Inside a quoted field every double quote is doubled, so an odd count leaves one open.
  if (std::count(now.begin(), now.end(), '"') % 2 != 0) return "\"\r\n";
  if (now.back() == '\r') return "\n";
  if (now.back() != '\n') return "\r\n";
  return {};
}

}  // namespace meridan
