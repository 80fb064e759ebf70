// Reading and writing MERIDAN.SCS.
#include "scan/scan_settings.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/regular_file.h"
#include "platform/replace_file.h"

namespace meridan {

namespace {

// The limit load_scan_settings passes for the read, 65536 bytes. A read marked as cut is still
// parsed, so a longer file gives the settings found in the part that was read.
constexpr std::size_t kMostBytes = 64 * 1024;

// Pairs a word of the file with an enum value held as int, so that named and name_of serve both
// enums through the same two templates.
struct Named {
  std::string_view name;
  int value;
};
// Reading and writing share these tables, so a word that is saved is one take_line accepts. The
// first row is also name_of's fallback, so the order matters.
constexpr Named kAfterStopNames[] = {{"resume", static_cast<int>(AfterStop::resume)},
                                     {"stay", static_cast<int>(AfterStop::stay)}};
constexpr Named kSourceNames[] = {{"auto", static_cast<int>(ScanSource::automatic)},
                                  {"segment", static_cast<int>(ScanSource::segment)},
                                  {"channels", static_cast<int>(ScanSource::channels)}};

// Narrows the view without copying, so the result lives no longer than the text behind it.
// Dropping '\r' at the end lets CR LF lines read like LF ones; blanks inside the text stay.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The match is exact, case included: "Resume" finds nothing. The result points into the table
// itself, and null means the word is unknown.
template <std::size_t N>
const Named* named(const Named (&table)[N], std::string_view name) {
  for (const Named& entry : table) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// A value without a row gives the table's first word, so the saved line still reads back as a
// valid one.
template <std::size_t N>
std::string_view name_of(const Named (&table)[N], int value) {
  for (const Named& entry : table) {
    if (entry.value == value) return entry.name;
  }
  return table[0].name;
}

// The pointer leads into s, so take_line can store through it. Each key here needs a row in
// kScanSettingLimits as well, because take_line dereferences what limits_of returns without a
// test.
int* number_field(ScanSettings& s, std::string_view key) {
  if (key == "settle_ms") return &s.settle_ms;
  if (key == "margin_db") return &s.margin_db;
  if (key == "hold_ms") return &s.hold_ms;
  if (key == "step_khz") return &s.step_khz;
  return nullptr;
}

const ScanSettingLimits* limits_of(std::string_view key) {
  for (const ScanSettingLimits& limits : kScanSettingLimits) {
    if (limits.key == key) return &limits;
  }
  return nullptr;
}

// The reason a line is passed over, empty when it was taken.
std::string take_line(ScanSettings& s, std::string_view line) {
  // The first '=' splits the line, so a second one belongs to the value.
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return "is not key=value";
  const std::string_view key = trimmed(line.substr(0, equals));
  const std::string_view value = trimmed(line.substr(equals + 1));
  if (int* field = number_field(s, key)) {
    const ScanSettingLimits& limits = *limits_of(key);
    int number = 0;
    // from_chars stops at the first character that is no digit: "200ms" gives 200 with end at the
    // 'm', which the test of end then refuses. A number too large for int comes back as an error,
    // and a leading '+' is not taken.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || value.empty() ||
        number < limits.low || number > limits.high) {
      return std::string(key) + " takes a whole number from " + std::to_string(limits.low) +
             " to " + std::to_string(limits.high);
    }
    *field = number;
    // The field is written after all the tests, so a refused line leaves what it held before.
    return {};
  }
  if (key == "after_stop") {
    const Named* found = named(kAfterStopNames, value);
    if (!found) return "after_stop takes resume or stay";
    s.after_stop = static_cast<AfterStop>(found->value);
    return {};
  }
  if (key == "scan") {
    const Named* found = named(kSourceNames, value);
    if (!found) return "scan takes auto, segment or channels";
    s.source = static_cast<ScanSource>(found->value);
    return {};
  }
  return "has the unknown key \"" + std::string(key) + "\"";
}

}  // namespace

ScanSettingsRead parse_scan_settings(std::string_view text) {
  ScanSettingsRead read;
  int number = 0;
  while (!text.empty()) {
    // Without a final newline, end is npos: substr then takes the whole rest and remove_prefix
    // empties the text, which ends the loop.
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before blank lines and comments are skipped, so the number in a problem is the
    // line's place in the file.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    // All lines write to the same settings, so of a repeated key the last good line holds.
    const std::string why = take_line(read.settings, line);
    if (!why.empty()) {
      read.problems.push_back(std::string(kScanSettingsFile) + " line " + std::to_string(number) +
                              " " + why + "; it is passed over.");
    }
  }
  return read;
}

std::string scan_settings_text(const ScanSettings& s) {
  return "settle_ms=" + std::to_string(s.settle_ms) + "\nmargin_db=" + std::to_string(s.margin_db) +
         "\nhold_ms=" + std::to_string(s.hold_ms) + "\nstep_khz=" + std::to_string(s.step_khz) +
         "\nafter_stop=" + std::string(name_of(kAfterStopNames, static_cast<int>(s.after_stop))) +
         "\nscan=" + std::string(name_of(kSourceNames, static_cast<int>(s.source))) + "\n";
}

ScanSettingsRead load_scan_settings(const std::string& path) {
  const FileRead read = read_regular_file_with_state(path, kMostBytes);
  // Neither case is a problem to report: the empty result carries the built-in settings.
  if (read.status == OpenStatus::missing || read.status == OpenStatus::null_device) return {};
  // An incomplete read is refused unless it is marked as cut, so settings are not taken from a
  // read that broke off for another reason.
  if (!read.bytes || (!read.complete && !read.cut)) {
    ScanSettingsRead refused;
    refused.problems.push_back(path + " cannot be read: " + read.why +
                               "; the scan keeps its built-in settings.");
    return refused;
  }
  return parse_scan_settings(*read.bytes);
}

std::string save_scan_settings(const std::string& path, const ScanSettings& settings) {
  if (replace_file(path, scan_settings_text(settings))) return {};
  return "Could not update " + path + ".";
}

}  // namespace meridan
