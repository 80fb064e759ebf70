// The scan's settings (settle, margin, hold, step, what happens after a stop, what to scan)
// and their file MERIDAN.SCS beside MERIDAN.INI: one "key=value" a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace meridan {

inline constexpr std::string_view kScanSettingsFile = "MERIDAN.SCS";

// What a stop on a signal leads to once the hold time is over.
enum class AfterStop { resume, stay };

// What F3 in the main window scans: the zoomed dial's segment when the dial is zoomed, the
// memory channels otherwise (automatic), or always the one or the other.
enum class ScanSource { automatic, segment, channels };

struct ScanSettings {
  int settle_ms = 200;  // from the tune to the reading
  int margin_db = 10;   // a stop needs this much over the noise floor
  int hold_ms = 5000;   // how long a stop lasts before the scan goes on
  int step_khz = 5;     // the step across a segment, 1-100
  AfterStop after_stop = AfterStop::resume;
  ScanSource source = ScanSource::automatic;
  friend bool operator==(const ScanSettings&, const ScanSettings&) = default;
};

// The limits a value of the file must keep; one outside them is refused.
struct ScanSettingLimits {
  std::string_view key;
  int low;
  int high;
};
inline constexpr ScanSettingLimits kScanSettingLimits[] = {
    {"settle_ms", 0, 10000},
    {"margin_db", 1, 60},
    {"hold_ms", 0, 600000},
    {"step_khz", 1, 100},
};

struct ScanSettingsRead {
  ScanSettings settings;  // the built-in values where the file gives none (or a bad one)
  // One sentence (with its full stop) for each line that was passed over, or for a file that
  // is there but cannot be read.
  std::vector<std::string> problems;
};

// The settings a text gives; every line that is not a known key with a good value is passed
// over and reported, the built-in value holding for it. Blank lines and lines starting with
// '#' are comments.
ScanSettingsRead parse_scan_settings(std::string_view text);
// The file's text: every setting, one a line, LF ends.
std::string scan_settings_text(const ScanSettings& settings);

// Reads the file at path (by the rule for the program's own files: regular files only, links
// only of the user's); no file is the built-in settings with no problem.
ScanSettingsRead load_scan_settings(const std::string& path);
// Replaces the file atomically; empty when written (or discarded through a link to
// /dev/null), otherwise the sentence to show.
std::string save_scan_settings(const std::string& path, const ScanSettings& settings);

}  // namespace meridan
