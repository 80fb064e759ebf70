// The schedule details of an hour's imported labels: the full station name, language and
// time of the broadcast that named each one, kept in a file of their own beside the hour
// file ("dband14.sked" beside "dband14.mrd"), so the hour file's format stays as it is.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace meridan {

struct StationDetails {
  std::string name;      // the label's short name when imported; the details hold only
                         // while the hour file's label still has it
  std::string station;   // the schedule's station name, in ASCII
  std::string language;  // the schedule's language code
  std::string time;      // "hhmm-hhmm" UTC
  // Fields the station list reads; empty in files written before it.
  std::string target;        // the schedule's target area code
  std::string days;          // the schedule's day codes, as written ("Mo-Fr", "irr", "")
  std::string station_text;  // the station name as the schedule writes it, in UTF-8
  friend bool operator==(const StationDetails&, const StationDetails&) = default;
};

using ScheduleDetails = std::map<double, StationDetails>;  // kHz -> details

// The details file of an hour file: its name with ".mrd" (or whatever follows the last dot)
// replaced by ".sked".
std::string details_file_name(std::string_view hour_file);

// The frequency as the file gives it back: written with six decimals, as label files are, and
// read again. Keys of details meant for a file go through this so that they meet the labels.
double stored_khz(double khz);

// One line a label: "%f" kHz, TAB, name, TAB, station, TAB, language, TAB, time, TAB,
// target, TAB, days, TAB, UTF-8 station, CR LF. TABs and line ends inside a field become
// spaces.
std::string details_file_text(const ScheduleDetails& details);
// Reads the text back; lines with fewer than the first five fields are passed over, fields
// a line lacks after them are empty, and fields past the eighth are ignored.
ScheduleDetails parse_details_file(std::string_view bytes);

// The details file of the hour file, read as a regular file of at most 4 MB; empty when there
// is none or it cannot be read.
ScheduleDetails load_details_file(const std::string& hour_file);

}  // namespace meridan
