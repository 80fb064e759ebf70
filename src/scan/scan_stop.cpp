// Naming a stop, on the message line and in MERIDAN.SCN.
#include "scan/scan_stop.h"

#include <cmath>
#include <cstdio>

#include "log/csv_log.h"
#include "log/decimal_text.h"
#include "platform/csv_field.h"
#include "scan/s_meter.h"

namespace meridan {

namespace {

// Whole kHz without a fraction, others with what they have: 7100, 6010.5.
std::string khz_text(double khz) {
  // Rounding to whole hertz first removes floating-point residue: 6010.5 goes in as 6010500 with
  // three decimal places.
  return decimal_text(std::llround(khz * 1000.0), 3);
}

}  // namespace

std::optional<StopName> stop_name(const LabelList& labels, const ScheduleDetails& details,
                                  double khz) {
  // A label at exactly khz wins outright; the search through the reach starts when there is none.
  auto best = labels.find(khz);
  if (best == labels.end()) {
    for (auto label = labels.lower_bound(khz - kStopLabelReachKhz);
         label != labels.end() && label->first <= khz + kStopLabelReachKhz; ++label) {
      // Labels come in rising frequency, so "<=" gives a tie to the later, higher one: for 7101,
      // with labels at 7100 and 7102, both 1 kHz away, 7102 is kept.
      if (best == labels.end() || std::fabs(label->first - khz) <= std::fabs(best->first - khz)) {
        best = label;
      }
    }
  }
  if (best == labels.end()) return std::nullopt;
  StopName name;
  name.khz = best->first;
  name.name = best->second;
  const auto found = details.find(best->first);
  // Details are looked up by frequency alone. Comparing the names keeps those of another label at
  // the same frequency from being attached to this one.
  if (found != details.end() && found->second.name == best->second) {
    name.station = found->second.station;
    name.language = found->second.language;
    name.time = found->second.time;
    name.target = found->second.target;
    name.station_text = found->second.station_text;
  }
  return name;
}

// Without a label the text ends after the S-meter reading. Language and time are shown just when a
// station is known, since they follow its name.
std::string stop_message_text(double khz, double db, const std::optional<StopName>& name) {
  std::string text = khz_text(khz) + " kHz " + s_meter_text(db);
  if (!name || name->name.empty()) return text;
  text += "  " + name->name;
  if (!name->station.empty()) {
    text += ": " + name->station;
    if (!name->language.empty()) text += ", " + name->language;
    if (!name->time.empty()) text += ", " + name->time;
  }
  return text;
}

std::string scan_log_line(const UtcTime& when, double khz, double db,
                          const std::optional<StopName>& name) {
  char date[16];
  char time[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", when.year, when.month, when.day);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", when.hour, when.minute, when.second);
  // The order must match the columns of kScanLogHeader. Without a name the last two fields are
  // empty but still written, so the line keeps its six columns.
  const std::string fields[] = {
      date,
      time,
      khz_text(khz),
      std::to_string(static_cast<long>(std::lround(db))),
      name ? name->name : std::string(),
      name ? name->station : std::string(),
  };
  std::string line;
  for (const std::string& field : fields) {
    // Comparing addresses finds the first field, the one with no comma before it, even when texts
    // are equal.
    if (&field != &fields[0]) line += ',';
    line += csv_field(field);
  }
  return line + "\r\n";
}

Result<Appended> append_scan_log(const std::string& path, std::string_view line) {
  // Whether the header is needed is decided inside the callback, from the contents it is handed,
  // not by an earlier look at the file.
  const std::string text(line);
  return append_to_file(path, [&text](std::string_view now) -> Result<std::string> {
    // A file of this program's own starts with its header; csv_continuation closes a line
    // another writer left unfinished.
    if (now.empty()) return std::string(kScanLogHeader) + text;
    return csv_continuation(now) + text;
  });
}

}  // namespace meridan
