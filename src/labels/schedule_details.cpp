// Writing and reading schedule details files.
#include "labels/schedule_details.h"

#include <cstdlib>
#include <vector>

#include "labels/label_line.h"
#include "platform/regular_file.h"

namespace meridan {

namespace {

// Turns a map of station details into lines of TAB-separated fields and back, and derives the
// file's name from the hour file's. The writer blanks the separators inside fields, which lets the
// parser split on LF and TAB with no quoting. Loading runs the same parser and gives an empty map
// when the read fails.
constexpr std::size_t kDetailsByteLimit = 4u << 20;
// kHz and the four fields of the first files; the three the station list added after them.
constexpr std::size_t kOldFieldCount = 5;
constexpr std::size_t kFieldCount = 8;

std::string field_text(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
  }
  return out;
}

}  // namespace

std::string details_file_name(std::string_view hour_file) {
  const std::size_t slash = hour_file.rfind('/');
  const std::size_t dot = hour_file.rfind('.');
  // A dot before the last slash belongs to a directory: "a.b/dband14" becomes "a.b/dband14.sked".
  const bool has_suffix =
      dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  return std::string(hour_file.substr(0, has_suffix ? dot : hour_file.size())) + ".sked";
}

double stored_khz(double khz) {
  // 7100.12345678 comes back as 7100.123457, and the map compares keys exactly, so an unrounded
  // key would not be found.
  return std::strtod(khz_text(khz).c_str(), nullptr);
}

std::string details_file_text(const ScheduleDetails& details) {
  std::string text;
  for (const auto& [khz, entry] : details) {
    text += khz_text(khz) + '\t' + field_text(entry.name) + '\t' + field_text(entry.station) +
            '\t' + field_text(entry.language) + '\t' + field_text(entry.time) + '\t' +
            field_text(entry.target) + '\t' + field_text(entry.days) + '\t' +
            field_text(entry.station_text) + "\r\n";
  }
  return text;
}

ScheduleDetails parse_details_file(std::string_view bytes) {
  ScheduleDetails details;
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    // Without an LF the rest is the last line, and emptying bytes ends the loop.
    bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
      const std::size_t tab = line.find('\t', at);
      fields.push_back(
          line.substr(at, tab == std::string_view::npos ? line.size() - at : tab - at));
      if (tab == std::string_view::npos) break;
      at = tab + 1;
    }
    if (fields.size() < kOldFieldCount) continue;
    // Shorter lines gain empty views and longer ones are cut, so indexes up to 7 are valid below.
    fields.resize(kFieldCount);
    // strtod needs a terminated string, which a view into the line is not.
    const std::string number(fields[0]);
    char* end = nullptr;
    const double khz = std::strtod(number.c_str(), &end);
    // The whole field must be a number: "7100x" is passed over. A repeated frequency overwrites
    // the earlier entry.
    if (number.empty() || end != number.c_str() + number.size()) continue;
    details[khz] = {std::string(fields[1]), std::string(fields[2]), std::string(fields[3]),
                    std::string(fields[4]), std::string(fields[5]), std::string(fields[6]),
                    std::string(fields[7])};
  }
  return details;
}

ScheduleDetails load_details_file(const std::string& hour_file) {
  const Result<std::string> bytes =
      read_regular_file(details_file_name(hour_file), kDetailsByteLimit);
  if (!bytes) return {};
  return parse_details_file(*bytes);
}

}  // namespace meridan
